// The app-open ad manager and its launcher over a hand-driven ad service: the
// tiers, the first-open show, the four-hour freshness, the shown ad's events,
// the resume check, and the hand-off of every completion from the service's
// worker thread to the main thread.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "host/services/main_thread_queue.h"
#include "host/services/services_fixture.h"
#include "platform/app_open_ads.h"
#include "platform/log.h"
#include "services/ad_settings.h"
#include "services/app_open_ad_launcher.h"
#include "services/app_open_ad_manager.h"
#include "services/step_calendar.h"
#include "support/test_world.h"

namespace bf {
namespace {

// An ad service whose completions the test calls, from whichever thread it likes.
class FakeAppOpenAds final : public AppOpenAds {
 public:
  // Empty until initialize is called, so testing it for a value tells whether the service has been
  // started.
  std::function<void(const AppOpenInitStatus&)> init;
  std::vector<std::string> loads;  // unit ids, in request order
  std::vector<ScreenOrientation> orientations;
  // Entry i completes loads[i]. Entries stay after use, so the indices never shift and a test may
  // end the loads in whatever order it needs.
  std::vector<LoadDone> pending;   // one per load
  std::vector<std::shared_ptr<AppOpenAd>> shows;

  void initialize(std::function<void(const AppOpenInitStatus&)> done) override { init = std::move(done); }
  AdRequest buildRequest() const override { return {}; }
  void load(std::string_view unitId, ScreenOrientation orientation, const AdRequest&, LoadDone done) override {
    loads.emplace_back(unitId);
    orientations.push_back(orientation);
    pending.push_back(std::move(done));
  }
  // Only records the request. No event follows by itself: an ad counts as presented, dismissed or
  // failed when the test raises that event.
  void show(const std::shared_ptr<AppOpenAd>& ad) override { shows.push_back(ad); }
};

using test::StepCalendar;

// Runs `job` on a thread of its own, as the ad service's worker would, and waits for it.
void onWorker(const std::function<void()>& job) {
  // The join makes everything the job wrote visible to the caller before it goes on, so the test
  // can read its results without locks although the job ran off the main thread.
  std::thread worker(job);
  worker.join();
}

const AdError kNoFill{3, "No fill."};

// A world with a hand-driven ad service, main-thread queue and calendar. The world owns all three;
// the raw pointers only borrow them and are valid as long as the world is. The constructor
// installs them before a test can ask for the manager.
struct AppOpenFixture {
  std::unique_ptr<World> world = test::makeWorld();
  FakeAppOpenAds* sdk = nullptr;
  MainThreadQueue* main = nullptr;
  StepCalendar* calendar = nullptr;
  AdSettings settings;

  AppOpenFixture() {
    auto s = std::make_unique<FakeAppOpenAds>();
    sdk = s.get();
    world->setService<AppOpenAds>(std::move(s));
    auto q = std::make_unique<MainThreadQueue>();
    main = q.get();
    world->setService<MainThread>(std::move(q));
    // The world gets a copy of its own. The ids that tier() returns match the manager's as long as
    // nobody changes the fixture's settings afterwards.
    world->setService<AdSettings>(std::make_unique<AdSettings>(settings));
    auto c = std::make_unique<StepCalendar>();
    calendar = c.get();
    world->setCalendar(std::move(c));
  }
  AppOpenAdManager& manager() { return AppOpenAdManager::Instance(*world); }
  AppOpenAdManager::Shared& shared() { return world->shared<AppOpenAdManager>(); }
  // Tiers count from 1 and the array from 0, so tier 1 is element 0. There is no range check: n
  // must name an existing tier.
  const std::string& tier(int n) { return settings.appOpenTiers[static_cast<std::size_t>(n - 1)]; }

  // Ends load `i` on the worker, then lets the main thread run what it was handed.
  void endLoad(std::size_t i, bool fills) {
    // A failed ASSERT here returns from this helper only; the calling test carries on with its
    // next line.
    ASSERT_LT(i, sdk->pending.size());
    // Copied out, so the callback does not depend on the vector, which grows when the drained
    // result makes the manager ask for another load.
    AppOpenAds::LoadDone done = sdk->pending[i];
    onWorker([&] {
      if (fills)
        done(std::make_shared<AppOpenAd>(sdk->loads[i]), std::nullopt);
      else
        done(nullptr, kNoFill);
    });
    // A failure drained here makes the manager request the next tier, so load i + 1 is already
    // pending when this returns, unless the third tier was the one that failed.
    main->drain();
  }
  // Raises an event of the ad on the worker, then drains.
  void raise(const std::function<void(AppOpenAdEvents&)>& emit) {
    ASSERT_FALSE(sdk->shows.empty());
    // The event goes to the ad shown last. Holding a shared pointer keeps the ad and its events
    // alive while a handler makes the manager let go of its own.
    std::shared_ptr<AppOpenAd> ad = sdk->shows.back();
    onWorker([&] { emit(ad->events()); });
    main->drain();
  }
  std::vector<std::string> linesStartingWith(const std::string& prefix) const {
    std::vector<std::string> out;
    // With a start position of 0, rfind can match only at the beginning of the line, which makes
    // it a prefix test.
    for (const std::string& l : world->log().lines())
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
  }
  // Compares whole lines, so the expected text must be complete to the last character.
  bool logged(const std::string& line) const {
    for (const std::string& l : world->log().lines())
      if (l == line) return true;
    return false;
  }
};

TEST(AppOpenAdManager, TheTierNumberPicksTheUnitId) {
  AppOpenFixture f;
  AppOpenAdManager& m = f.manager();
  EXPECT_EQ(m.ID_TIER_1, f.tier(1));
  EXPECT_EQ(m.ID_TIER_2, f.tier(2));
  EXPECT_EQ(m.ID_TIER_3, f.tier(3));
  for (const std::string& id : f.settings.appOpenTiers) EXPECT_EQ(id.size(), 38u) << id;
  // Numbers outside 1 to 3 fall back to the first tier, whether zero, too high or negative.
  const struct {
    int tier;
    int picks;
  } cases[] = {{1, 1}, {2, 2}, {3, 3}, {0, 1}, {4, 1}, {-2, 1}};
  for (const auto& c : cases) EXPECT_EQ(m.unitIdOf(c.tier), f.tier(c.picks)) << "tier " << c.tier;
}

// Each failure moves on to the next tier. With one failure, load 0 asks for tier 1 and fails, load
// 1 asks for tier 2 and fills, and nothing further is requested.
TEST(AppOpenAdManager, LoadsWalkDownTheTiersAndStopAfterTheThird) {
  struct Case {
    const char* what;
    int failures;  // loads that fail before one fills (3: none fills)
  };
  const Case cases[] = {{"tier 1 fills", 0}, {"tier 1 fails, tier 2 fills", 1}, {"tier 3 fills", 2},
                        {"every tier fails", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AppOpenFixture f;
    AppOpenAdManager& m = f.manager();
    m.LoadAd();
    for (int i = 0; i < c.failures; ++i) f.endLoad(static_cast<std::size_t>(i), false);
    const bool fills = c.failures < 3;
    if (fills) f.endLoad(static_cast<std::size_t>(c.failures), true);

    std::vector<std::string> wantLoads, wantRequests, wantFailures;
    // One request more than there were failures, capped at the number of tiers: one failure means
    // two requests, but three failures still mean three, since no fourth tier follows.
    for (int t = 1; t <= std::min(c.failures + 1, 3); ++t) {
      wantLoads.push_back(f.tier(t));
      wantRequests.push_back("Start request Open App Ads Tier " + std::to_string(t));
    }
    for (int t = 1; t <= c.failures; ++t)
      wantFailures.push_back("Failed to load the ad. (reason: No fill.), tier " + std::to_string(t));
    EXPECT_EQ(f.sdk->loads, wantLoads);
    EXPECT_EQ(f.linesStartingWith("Start request"), wantRequests);
    EXPECT_EQ(f.linesStartingWith("Failed to load"), wantFailures);
    for (ScreenOrientation o : f.sdk->orientations) EXPECT_EQ(o, ScreenOrientation::Portrait);
    // A fill and a third failure both put the tier back to 1, so the next LoadAd starts from the
    // top again.
    EXPECT_EQ(m.tierIndex, 1);
    EXPECT_EQ(m.ad != nullptr, fills);
    // The first load that fills brings the first-open show.
    EXPECT_EQ(f.sdk->shows.size(), fills ? 1u : 0u);
    EXPECT_EQ(m.showFirstOpen, fills);
    if (fills) {
      // The load time is kept in UTC, which is what lets an ad's age survive a change of time
      // zone.
      EXPECT_EQ(m.loadTime, f.calendar->utc);
    }
  }
}

TEST(AppOpenAdManager, OnlyTheFirstLoadOfARunBringsAShow) {
  AppOpenFixture f;
  AppOpenAdManager& m = f.manager();
  m.LoadAd();
  f.endLoad(0, true);
  ASSERT_EQ(f.sdk->shows.size(), 1u);
  f.raise([](AppOpenAdEvents& e) { e.presented.emit(); });
  f.raise([](AppOpenAdEvents& e) { e.dismissed.emit(); });
  // The dismissal itself asked for the replacement, so load 1 is pending without another call to
  // LoadAd.
  ASSERT_EQ(f.sdk->loads.size(), 2u);
  f.endLoad(1, true);
  EXPECT_EQ(f.sdk->shows.size(), 1u) << "the reload after a show waits for a resume";
  EXPECT_NE(m.ad, nullptr);

  // The flag records that the first-open show was made, not that a load filled. With ConfigOpenApp
  // off a fill therefore leaves it false.
  AppOpenFixture off;
  off.shared().ConfigOpenApp = false;
  off.manager().LoadAd();
  off.endLoad(0, true);
  EXPECT_TRUE(off.sdk->shows.empty());
  EXPECT_FALSE(off.manager().showFirstOpen);
}

TEST(AppOpenAdManager, AnAdIsFreshForStrictlyLessThanFourHoursOfUtc) {
  struct Case {
    const char* what;
    TimeSpan later;
    TimeSpan zoneShift;  // the device's offset from UTC changes meanwhile
    bool fresh;
  };
  const TimeSpan fourHours = TimeSpan::fromSeconds(4 * 3600);
  // The age is measured in UTC and the limit itself is already stale. In the fifth row local time
  // has moved eight hours ahead (3 + 5) but UTC only three, so the ad is fresh. In the last row
  // local time stands two hours back (4 - 6) while UTC has moved four, so it is stale.
  const Case cases[] = {
      {"just loaded", {}, {}, true},
      {"one tick short of four hours", fourHours - TimeSpan{1}, {}, true},
      {"four hours to the tick", fourHours, {}, false},
      {"a day later", TimeSpan::fromDays(1), {}, false},
      {"three hours, and the zone moved five ahead", TimeSpan::fromSeconds(3 * 3600), TimeSpan::fromSeconds(5 * 3600),
       true},
      {"four hours, and the zone moved six back", fourHours, -TimeSpan::fromSeconds(6 * 3600), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AppOpenFixture f;
    // Without this the fill would show the ad at once, and the show count below could not be put
    // down to ShowAdIfAvailable.
    f.shared().ConfigOpenApp = false;
    AppOpenAdManager& m = f.manager();
    m.LoadAd();
    f.endLoad(0, true);
    f.calendar->utc = f.calendar->utc + c.later;
    // The zone moves only after the load, so the load time and the check see different offsets.
    f.calendar->offset = c.zoneShift;
    EXPECT_EQ(m.IsAdAvailable(), c.fresh);
    m.ShowAdIfAvailable();
    EXPECT_EQ(f.sdk->shows.size(), c.fresh ? 1u : 0u);
    EXPECT_EQ(f.sdk->loads.size(), 1u) << "a stale ad is not replaced";
  }
}

TEST(AppOpenAdManager, TheShownAdsEventsAndTheirLines) {
  AppOpenFixture f;
  AppOpenAdManager& m = f.manager();
  m.LoadAd();
  f.endLoad(0, true);
  ASSERT_EQ(f.sdk->shows.size(), 1u);
  EXPECT_EQ(f.sdk->shows[0], m.ad);
  EXPECT_FALSE(m.isShowingAd) << "on screen only once presented";

  f.raise([](AppOpenAdEvents& e) { e.presented.emit(); });
  EXPECT_TRUE(f.logged("Displayed app open ad"));
  EXPECT_TRUE(m.isShowingAd);
  // The calendar has not moved since the load, so the ad has not gone stale; it is isShowingAd
  // that holds the second show back.
  m.ShowAdIfAvailable();
  EXPECT_EQ(f.sdk->shows.size(), 1u) << "no second show while one is up";

  f.raise([](AppOpenAdEvents& e) { e.impressionRecorded.emit(); });
  EXPECT_TRUE(f.logged("Recorded ad impression"));
  f.raise([](AppOpenAdEvents& e) { e.paid.emit(AdValue{"EUR", 2750}); });
  EXPECT_TRUE(f.logged("Received paid event. (currency: EUR, value: 2750"));

  f.raise([](AppOpenAdEvents& e) { e.dismissed.emit(); });
  EXPECT_TRUE(f.logged("Closed app open ad"));
  EXPECT_EQ(m.ad, nullptr);
  EXPECT_FALSE(m.isShowingAd);
  ASSERT_EQ(f.sdk->loads.size(), 2u);
  EXPECT_EQ(f.sdk->loads[1], f.tier(1));
}

TEST(AppOpenAdManager, AFailedPresentationDropsTheAdAndLoadsTheCurrentTierAgain) {
  AppOpenFixture f;
  AppOpenAdManager& m = f.manager();
  m.LoadAd();
  f.endLoad(0, false);
  f.endLoad(1, true);  // tier 2 filled; the tier goes back to 1
  // Presented first so that the flag is set. Otherwise the check after the failure could not tell
  // a flag left alone from one that was cleared.
  f.raise([](AppOpenAdEvents& e) { e.presented.emit(); });
  ASSERT_TRUE(m.isShowingAd);
  f.raise([](AppOpenAdEvents& e) { e.failedToPresent.emit(AdError{1, "the ad has already been shown"}); });
  EXPECT_TRUE(f.logged("Failed to present the ad (reason: the ad has already been shown)"));
  EXPECT_EQ(m.ad, nullptr);
  EXPECT_TRUE(m.isShowingAd) << "a failed presentation leaves the flag as it was";
  // Load 0 was tier 1 failing, load 1 tier 2 filling, and load 2 is the replacement. It asks for
  // tier 1 because the fill had already reset the tier.
  ASSERT_EQ(f.sdk->loads.size(), 3u);
  EXPECT_EQ(f.sdk->loads[2], f.tier(1));
}

TEST(AppOpenAdManager, WorkerCompletionsTouchNothingUntilTheMainThreadRunsThem) {
  AppOpenFixture f;
  AppOpenAdManager& m = f.manager();
  m.LoadAd();
  ASSERT_EQ(f.sdk->pending.size(), 1u);
  // The completion is called by hand here because endLoad drains straight away, and the state
  // between the worker's call and the drain is what this test looks at.
  AppOpenAds::LoadDone done = f.sdk->pending[0];
  onWorker([&] { done(std::make_shared<AppOpenAd>(f.tier(1)), std::nullopt); });
  EXPECT_EQ(m.ad, nullptr);
  EXPECT_TRUE(f.sdk->shows.empty());
  // The worker left exactly one job behind; both the stored ad and the first-open show come out of
  // running it.
  EXPECT_EQ(f.main->size(), 1u);
  f.main->drain();
  EXPECT_NE(m.ad, nullptr);
  ASSERT_EQ(f.sdk->shows.size(), 1u);

  std::shared_ptr<AppOpenAd> ad = f.sdk->shows[0];
  onWorker([&] { ad->events().presented.emit(); });
  EXPECT_FALSE(m.isShowingAd);
  f.main->drain();
  EXPECT_TRUE(m.isShowingAd);

  // A hand-off still queued when the manager goes is dropped.
  onWorker([&] { ad->events().dismissed.emit(); });
  // Destroys the manager while the dismissal is still queued. From here on m refers to a dead
  // object, so the remaining checks read only the service and the log.
  f.shared().instance.reset();
  const std::size_t loads = f.sdk->loads.size();
  f.main->drain();
  // A dismissal that still ran would have requested a replacement and logged a line; neither may
  // happen.
  EXPECT_EQ(f.sdk->loads.size(), loads);
  EXPECT_FALSE(f.logged("Closed app open ad"));
}

// The simulated service on a free-running worker, as on the desktop: while the
// main thread runs frames and reads the manager, the worker's completions and
// ad events arrive whenever they come. Under ThreadSanitizer this is where a
// handler touching the manager off the main thread would show.
TEST(AppOpenAdManager, AFreeRunningWorkerNeverTouchesTheManager) {
  SimulatedServiceSettings settings;
  settings.threading = ServiceThreading::Free;
  // The simulated service and the world's AdSettings take their ids from the same defaults, so the
  // service can tell which tier a requested id belongs to.
  settings.appOpenTierUnits = AdSettings{}.appOpenTiers;
  test::ServicesWorld sw(settings);
  World& w = sw.w();
  w.setService<AdSettings>(std::make_unique<AdSettings>());
  // With tier 1 failing, each load has to cross between the threads twice before it fills, once
  // for the failure and once for tier 2.
  sw.services->appOpen.setFailingTiers({1});
  AppOpenAdManager& m = AppOpenAdManager::Instance(w);
  m.LoadAd();
  // Measured in real time, because the worker does not keep step with the frames. It keeps a lost
  // completion from hanging the test.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  auto closed = [&] {
    for (const std::string& l : w.log().lines())
      if (l == "Closed app open ad") return true;
    return false;
  };
  // Both conditions are needed: the dismissal clears the ad, so a closing line together with an ad
  // in hand means the replacement has arrived too.
  while (!(closed() && m.ad) && std::chrono::steady_clock::now() < deadline) {
    // The frame lets the main thread take up finished work. The two discarded reads after it give
    // a race detector main-thread accesses to set against a write from the worker.
    w.runFrame();
    (void)m.isShowingAd;
    (void)m.IsAdAvailable();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The loop may also have ended at the deadline, so the closing line is checked again before
  // anything that relies on it.
  ASSERT_TRUE(closed()) << "the first-open ad came and went";
  bool presented = false;
  for (const std::string& l : w.log().lines()) presented = presented || l == "Displayed app open ad";
  EXPECT_TRUE(presented);
  EXPECT_NE(m.ad, nullptr) << "the next ad, loaded through tier 2 again";
  EXPECT_EQ(m.tierIndex, 1);
  EXPECT_FALSE(m.isShowingAd);
}

// The launcher on an object of its own, as the launch makes it.
AppOpenAdLauncher& addLauncher(World& w) {
  GameObject& g = w.createObject(AppOpenAdLauncher::kClassName);
  return g.addComponent<AppOpenAdLauncher>();
}

TEST(AppOpenAdLauncher, StartsTheServiceAfterOneSecondOfGameClockThenLoads) {
  AppOpenFixture f;
  addLauncher(*f.world);
  f.world->runFor(0.95);
  EXPECT_FALSE(f.sdk->init) << "before 1 s of game clock";
  // At scale 0 a second of frames adds nothing to the game clock, which stays at 0.95 s. The 0.1 s
  // run after the scale is restored brings it to 1.05 s, past the one-second wait.
  f.world->setTimeScale(0);
  f.world->runFor(1.0);
  EXPECT_FALSE(f.sdk->init) << "the wait is on the game clock";
  f.world->setTimeScale(1);
  f.world->runFor(0.1);
  ASSERT_TRUE(f.sdk->init);
  // The service reports ready on the worker, and the launcher only queues its answer; the load
  // request appears once the queue is drained.
  onWorker([&] { f.sdk->init(AppOpenInitStatus{true}); });
  EXPECT_TRUE(f.sdk->loads.empty()) << "the load is asked for on the main thread";
  f.main->drain();
  ASSERT_EQ(f.sdk->loads.size(), 1u);
  EXPECT_EQ(f.sdk->loads[0], f.tier(1));
}

// Each row after the first changes a single condition, so a missing show can be put down to that
// condition alone.
TEST(AppOpenAdLauncher, AResumeShowsAFreshAdUnlessSomethingHoldsItBack) {
  struct Case {
    const char* what;
    bool configResume = true;
    bool resumeFromAds = false;
    bool showing = false;
    TimeSpan later{};
    bool shown = true;
  };
  const Case cases[] = {
      {"a plain resume", true, false, false, {}, true},
      {"a mediated full-screen ad is not closed yet", true, true, false, {}, false},
      {"resume shows are off", false, false, false, {}, false},
      {"an app-open ad is on screen", true, false, true, {}, false},
      {"the ad went stale", true, false, false, TimeSpan::fromSeconds(5 * 3600), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AppOpenFixture f;
    f.shared().ConfigOpenApp = false;  // the load keeps its ad for the resume
    addLauncher(*f.world);
    AppOpenAdManager& m = f.manager();
    m.LoadAd();
    f.endLoad(0, true);
    f.shared().ConfigResumeApp = c.configResume;
    f.shared().ResumeFromAds = c.resumeFromAds;
    // Set directly, since no ad has been presented here; it stands in for one that is on screen.
    m.isShowingAd = c.showing;
    f.calendar->utc = f.calendar->utc + c.later;
    // Going to the background and coming back are checked apart, because only the return may
    // trigger a show.
    f.world->setInBackground(true);
    EXPECT_TRUE(f.sdk->shows.empty()) << "going away shows nothing";
    f.world->setInBackground(false);
    EXPECT_EQ(f.sdk->shows.size(), c.shown ? 1u : 0u);
    // The one load is the one made above: neither a show that was held back nor a stale ad makes
    // the resume request another.
    EXPECT_EQ(f.sdk->loads.size(), 1u);
  }
}

}  // namespace
}  // namespace bf
