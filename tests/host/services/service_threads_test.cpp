// The worker-thread hand-offs with the workers running free, as on the desktop:
// the main thread does not wait for them. Run under ThreadSanitizer
// (ctest --preset tsan -R ServiceThreads) to catch races in the hand-off.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/log.h"
#include "services_fixture.h"

namespace bf {
namespace {

using namespace std::chrono_literals;

SimulatedServiceSettings freeRunning() {
  SimulatedServiceSettings s;
  s.threading = ServiceThreading::Free;
  return s;
}

// Frames until done() holds, with a little wall time between so the workers run.
bool runUntil(World& w, const std::function<bool()>& done) {
  // The limit is wall time: a hand-off that gets lost gives false after ten seconds instead of a
  // hang.
  const auto give_up = std::chrono::steady_clock::now() + 10s;
  while (!done()) {
    if (std::chrono::steady_clock::now() > give_up) return false;
    w.runFrame();
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

TEST(ServiceThreads, AppOpenCompletionsReachTheMainThreadWhileItRuns) {
  test::ServicesWorld sw(freeRunning());
  auto& sdk = *sw.w().service<AppOpenAds>();
  auto& main = *sw.w().service<MainThread>();
  const auto mainId = std::this_thread::get_id();
  constexpr int kLoads = 200;
  int handled = 0;  // main thread only
  // Atomic because the load callbacks run off the main thread, whereas handled changes just inside
  // posted work and can be a plain int.
  std::atomic<int> onMain{0};
  for (int i = 0; i < kLoads; ++i) {
    sdk.load("unit", ScreenOrientation::Portrait, sdk.buildRequest(), [&](std::shared_ptr<AppOpenAd> ad, auto) {
      if (std::this_thread::get_id() == mainId) ++onMain;
      // The ad is captured by value, so the shared pointer keeps it alive until the main thread
      // runs the posted work.
      main.post([&, ad] {
        EXPECT_EQ(std::this_thread::get_id(), mainId);
        if (ad) ++handled;
        // Loads again from inside posted work, at 50, 100, 150 and 200 handled. These callbacks
        // capture nothing, so the test need not wait for them before its locals go.
        if (handled % 50 == 0) sdk.load("unit", ScreenOrientation::Portrait, sdk.buildRequest(), [](auto, auto) {});
      });
    });
  }
  ASSERT_TRUE(runUntil(sw.w(), [&] { return handled >= kLoads; }));
  EXPECT_EQ(onMain, 0);
}

TEST(ServiceThreads, AShownAppOpenAdsEventsAreHandedOver) {
  test::ServicesWorld sw(freeRunning());
  auto& sdk = *sw.w().service<AppOpenAds>();
  auto& main = *sw.w().service<MainThread>();
  std::shared_ptr<AppOpenAd> ad;
  bool dismissed = false;
  sdk.load("unit", ScreenOrientation::Portrait, sdk.buildRequest(),
           [&](std::shared_ptr<AppOpenAd> a, auto) { main.post([&, a] { ad = a; }); });
  ASSERT_TRUE(runUntil(sw.w(), [&] { return ad != nullptr; }));
  // Subscribed before show, so the dismissal cannot come first. The handler posts instead of
  // setting the flag itself, which keeps the plain bool on the main thread.
  ad->events().dismissed.subscribe([&] { main.post([&] { dismissed = true; }); });
  sdk.show(ad);
  ASSERT_TRUE(runUntil(sw.w(), [&] { return dismissed; }));
  EXPECT_FALSE(sw.w().inBackground());
}

TEST(ServiceThreads, RemoteFetchCompletesOnTheMainThread) {
  test::TempDir dir;
  auto settings = freeRunning();
  settings.dataDir = dir.path;
  test::ServicesWorld sw(settings);
  auto& rc = *sw.w().service<RemoteConfig>();
  auto& main = *sw.w().service<MainThread>();
  const auto mainId = std::this_thread::get_id();
  std::atomic<bool> activated{false};
  bool completed = false;
  // The steps are chained: the dependency check, then defaults and the fetch, then activation.
  // Starting each one in the continuation of the one before keeps that order without blocking a
  // thread.
  rc.checkAndFixDependencies().continueWith([&](const Task<DependencyStatus>&) {
    sw.w().log().info("Remote config ready!");  // the log is written from the worker
    rc.setDefaults({{"config_test_string", std::string("default local string")}});
    rc.fetch(0).continueWithOnMainThread(main, [&](const Task<NoResult>& t) {
      EXPECT_EQ(std::this_thread::get_id(), mainId);
      completed = t.isCompleted();
      rc.activate().continueWith([&](const Task<bool>&) { activated = true; });
    });
  });
  // Waits for the last link of the chain; completed was written before activation started, so it
  // is set by then.
  ASSERT_TRUE(runUntil(sw.w(), [&] { return activated.load(); }));
  EXPECT_TRUE(completed);
  EXPECT_TRUE(rc.getValue("TimeCheck").asInt64().has_value()) << "from the shipped document";
  EXPECT_EQ(rc.getValue("config_test_string").asString(), "default local string");
}

TEST(ServiceThreads, SubscribersComeAndGoWhileAWorkerEmits) {
  EventSource<int> source;
  std::atomic<bool> stop{false};
  std::atomic<int> calls{0};
  std::thread emitter([&] {
    while (!stop) source.emit(1);
  });
  for (int i = 0; i < 2000; ++i) {
    auto t = source.subscribe([&](int) { ++calls; });
    source.unsubscribe(t);
  }
  // The loop above may have finished with few calls or none, so this subscriber stays on to bring
  // the count to 2100; otherwise the wait could go on for ever.
  auto kept = source.subscribe([&](int) { ++calls; });
  while (calls < 2100) std::this_thread::yield();
  stop = true;
  // Joined before the source and the counters it uses go out of scope.
  emitter.join();
  EXPECT_TRUE(source.unsubscribe(kept));
}

}  // namespace
}  // namespace bf
