/*
 * Checks that the simulated app-open ad service calls back on a worker thread and that its events
 * come in a fixed order at fixed times. Each test gets a fresh world from the fixture, makes a
 * request, then advances frames so that the callback and the work it posts can run. Callbacks
 * change test state through jobs posted to the main thread, so expectations read that state after
 * the frames, without locks.
 */
#include "host/services/sim_app_open_ads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "services_fixture.h"

namespace bf {
namespace {

using test::Trace;

const std::array<std::string, 3> kTiers = {"tier-1-unit", "tier-2-unit", "tier-3-unit"};

SimulatedServiceSettings tierSettings() {
  SimulatedServiceSettings s;
  s.appOpenTierUnits = kTiers;
  return s;
}

// The game's way of handling the service: every completion and ad event is
// handed to the main thread, where it is traced with the thread it ran on.
struct AppOpenTest : ::testing::Test {
  // Declared first because sdk, main and the probe added in SetUp all reach into this world, and
  // members are initialised in declaration order.
  test::ServicesWorld sw{tierSettings()};
  AppOpenAds& sdk = *sw.w().service<AppOpenAds>();
  MainThread& main = *sw.w().service<MainThread>();
  const std::thread::id mainId = std::this_thread::get_id();
  Trace trace;              // main thread only
  std::atomic<int> offMain{0};  // callbacks the service made on the main thread (must stay 0)

  void SetUp() override { sw.w().createObject("probe").addComponent<test::PauseProbe>(trace); }

  // Wraps a handler: checks it came from the worker, runs it on the main thread.
  std::function<void()> handOff(std::function<void()> fn) {
    // fn is copied into both lambdas because it runs later, when the caller's copy may be gone.
    // The thread check sits in the outer lambda, so that one has to be called directly inside the
    // service's callback.
    return [this, fn] {
      if (std::this_thread::get_id() == mainId) ++offMain;
      main.post([this, fn] {
        EXPECT_EQ(std::this_thread::get_id(), mainId);
        EXPECT_EQ(sw.w().currentStep(), FrameStep::Services);
        fn();
      });
    };
  }
  std::shared_ptr<AppOpenAd> loadOk() {
    std::shared_ptr<AppOpenAd> got;
    // Both lambdas refer to the local got, so the load has to finish within the 0.2 s run below. A
    // failed load gives null, hence the assertion in each caller.
    sdk.load(kTiers[0], ScreenOrientation::Portrait, sdk.buildRequest(),
             [&](std::shared_ptr<AppOpenAd> ad, std::optional<AdError>) { main.post([&got, ad] { got = ad; }); });
    sw.w().runFor(0.2);
    return got;
  }
};

TEST_F(AppOpenTest, CompletionsRunOnTheWorkerAndAreHandedToTheMainThread) {
  sdk.initialize([this](const AppOpenInitStatus&) { handOff([this] { trace.push_back("initialised"); })(); });
  // Five frames are too few and the sixth is enough: 6 frames at 60 a second make 0.1 s.
  sw.w().runFrames(5);
  EXPECT_TRUE(trace.empty());
  sw.w().runFrame();  // 0.1 s after the call
  EXPECT_EQ(trace, (Trace{"initialised"}));
  EXPECT_EQ(offMain, 0);
}

TEST_F(AppOpenTest, LoadsOfFailingTiersFail) {
  struct Case {
    std::set<int> failing;
    std::vector<bool> loads;  // tiers 1, 2, 3
  };
  const Case cases[] = {{{}, {true, true, true}}, {{1}, {false, true, true}}, {{1, 2, 3}, {false, false, false}}};
  for (const Case& c : cases) {
    sw.services->appOpen.setFailingTiers(c.failing);
    std::vector<bool> got;
    for (const auto& unit : kTiers) {
      sdk.load(unit, ScreenOrientation::Portrait, sdk.buildRequest(),
               [&](std::shared_ptr<AppOpenAd> ad, std::optional<AdError> error) {
                 // With an ad the two sides are false and true, with an error true and false. Both
                 // together, or neither, make the sides equal and the check fails.
                 EXPECT_NE(ad == nullptr, !error.has_value()) << "exactly one of ad and error";
                 EXPECT_NE(std::this_thread::get_id(), mainId);
                 const bool ok = ad != nullptr;
                 main.post([&got, ok] { got.push_back(ok); });
               });
    }
    sw.w().runFor(0.2);
    EXPECT_EQ(got, c.loads);
  }
}

TEST_F(AppOpenTest, AShownAdPausesTheAppAndResumesItJustBeforeDismissed) {
  auto ad = loadOk();
  ASSERT_TRUE(ad);
  auto& e = ad->events();
  e.presented.subscribe([this] { handOff([this] { trace.push_back("presented"); })(); });
  e.impressionRecorded.subscribe([this] { handOff([this] { trace.push_back("impression"); })(); });
  e.paid.subscribe([this](AdValue v) {
    handOff([this, v] { trace.push_back("paid " + v.currencyCode + " " + std::to_string(v.valueMicros)); })();
  });
  e.dismissed.subscribe([this] {
    // inBackground is read when the posted job runs, so the text shows the app's state at the
    // moment the game hears of the dismissal.
    handOff([this] { trace.push_back(std::string("dismissed, background ") + (sw.w().inBackground() ? "on" : "off")); })();
  });
  sw.services->appOpen.setAdDuration(0.5);
  sdk.show(ad);
  EXPECT_TRUE(trace.empty()) << "delivered inside the call";
  sw.w().runFrame();
  EXPECT_TRUE(sw.w().inBackground());
  EXPECT_EQ(trace, (Trace{"pause", "presented", "impression", "paid USD 1500"}));
  // One frame plus 0.45 s is about 0.47 s, short of the 0.5 s ad; the further 0.1 s goes past its
  // end.
  sw.w().runFor(0.45);
  EXPECT_TRUE(sw.w().inBackground());
  sw.w().runFor(0.1);
  EXPECT_EQ(trace, (Trace{"pause", "presented", "impression", "paid USD 1500", "resume", "dismissed, background off"}));
  EXPECT_EQ(offMain, 0);
}

TEST_F(AppOpenTest, AViewerClosesTheAdOnceItsCountdownIsOver) {
  auto ad = loadOk();
  ASSERT_TRUE(ad);
  bool dismissed = false;
  ad->events().dismissed.subscribe([&] { main.post([&] { dismissed = true; }); });
  sw.services->appOpen.setViewerControlled(true);
  sw.services->appOpen.setAdDuration(1.0);
  sdk.show(ad);
  sw.w().runFrame();
  ASSERT_TRUE(sw.services->appOpen.adOnScreen());
  sw.w().runFor(0.5);
  // The tolerance of 0.02 s leaves room for one frame, about 0.017 s.
  EXPECT_NEAR(*sw.services->appOpen.secondsLeft(), 0.5, 0.02);
  EXPECT_FALSE(sw.services->appOpen.closeByViewer());
  sw.w().runFor(5.0);
  EXPECT_TRUE(sw.services->appOpen.adOnScreen()) << "a viewer's ad waits for the viewer";
  EXPECT_TRUE(sw.services->appOpen.closeByViewer());
  sw.w().runFrames(3);
  EXPECT_FALSE(sw.services->appOpen.adOnScreen());
  EXPECT_FALSE(sw.w().inBackground());
  EXPECT_TRUE(dismissed);
}

TEST_F(AppOpenTest, AnAdIsPresentedOnlyOnce) {
  auto ad = loadOk();
  ASSERT_TRUE(ad);
  // One ad shown three times has to give one presented event and two failures, so a refused show
  // is reported and not silently dropped.
  int presented = 0;
  std::vector<std::string> failures;
  ad->events().presented.subscribe([&] { main.post([&] { ++presented; }); });
  ad->events().failedToPresent.subscribe([&](AdError err) { main.post([&, err] { failures.push_back(err.message); }); });
  sdk.show(ad);
  sdk.show(ad);  // asked again while it is up
  sw.w().runFrames(3);
  sdk.show(ad);  // and after it was dismissed
  sw.w().runFrames(3);
  EXPECT_EQ(presented, 1);
  EXPECT_EQ(failures.size(), 2u);
}

TEST_F(AppOpenTest, RequestsMadeFromTheWorkerAreRecordedAtTheirJobsTime) {
  // The unmended way: the next load is asked for inside the init completion.
  sdk.initialize([this](const AppOpenInitStatus&) {
    sdk.load(kTiers[1], ScreenOrientation::Portrait, sdk.buildRequest(), [](auto, auto) {});
  });
  sw.w().runFor(0.3);
  const auto calls = sw.services->adCalls.calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].format, "appopen");
  EXPECT_EQ(calls[1].op, "load");
  // The load is stamped 0.1 s after the first call, the delay of the init completion. The
  // tolerance is far below a frame, so a stamp one frame off would fail.
  EXPECT_NEAR(calls[1].realTime - calls[0].realTime, 0.1, 1e-9);
}

}  // namespace
}  // namespace bf
