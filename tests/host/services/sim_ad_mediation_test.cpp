/*
 * Plays ads through the simulated mediation service and checks which events come, in what order,
 * in which frame step and at what clock times. A test sets the simulation's controls, calls the
 * interface the game uses, then runs frames, because the outcome of a load or show is not
 * delivered inside the call. A full-screen ad sends the app to the background before it is
 * displayed and brings it back before it is hidden, and both kinds of news land in one trace. The
 * tests for start-up, banners and the event source set up their own world or source instead of
 * using the fixture.
 */
#include "host/services/sim_ad_mediation.h"

#include <gtest/gtest.h>

#include "services_fixture.h"

namespace bf {
namespace {

using test::Trace;

constexpr const char* kInter = "inter-unit";
constexpr const char* kRewarded = "rewarded-unit";
constexpr const char* kBanner = "banner-unit";

// An initialised service with a probe on the app's pause and every full-screen
// event written to one trace, with the frame step it came in.
struct AdsTest : ::testing::Test {
  test::ServicesWorld sw;
  // ads is the control side, which sets fill, outcome and duration; sdk is the interface whose
  // calls then behave accordingly.
  SimAdMediation& ads = sw.services->ads;
  AdMediation& sdk = *sw.w().service<AdMediation>();
  Trace trace;

  void SetUp() override {
    sw.w().createObject("probe").addComponent<test::PauseProbe>(trace);
    sdk.setSdkKey("key-from-settings");
    sdk.initialize();
    // Start-up takes 0.1 s, so 0.2 s is enough for it to finish. The event handlers are added
    // after that, once the service is known to be ready.
    sw.w().runFor(0.2);
    ASSERT_TRUE(sdk.isInitialized());
    watch(sdk.interstitialEvents(), "inter");
    watch(sdk.rewardedEvents(), "rewarded");
    // The reward exists for rewarded ads alone, so it is outside watch, which subscribes to the
    // events both formats share.
    sdk.rewardedEvents().receivedReward.subscribe(
        [this](const std::string&, const AdReward&, const AdInfo&) { note("rewarded.reward"); });
  }
  // Checks the frame step on each ad event as it is written. The pause probe writes to the trace
  // itself, so "pause" and "resume" are not held to that step.
  void note(const std::string& what) {
    EXPECT_EQ(sw.w().currentStep(), FrameStep::Services) << what << " delivered outside the services step";
    trace.push_back(what);
  }
  // The handlers outlive this call, so they copy the prefix f; a reference to it would dangle.
  void watch(FullScreenAdEvents& e, const std::string& f) {
    e.loaded.subscribe([=, this](const std::string&, const AdInfo&) { note(f + ".loaded"); });
    e.loadFailed.subscribe([=, this](const std::string&, const AdErrorInfo&) { note(f + ".loadFailed"); });
    e.displayed.subscribe([=, this](const std::string&, const AdInfo&) { note(f + ".displayed"); });
    e.displayFailed.subscribe(
        [=, this](const std::string&, const AdErrorInfo&, const AdInfo&) { note(f + ".displayFailed"); });
    e.hidden.subscribe([=, this](const std::string&, const AdInfo&) { note(f + ".hidden"); });
  }
  // Leaves a rewarded ad ready and an empty trace, so "rewarded.loaded" is not part of what the
  // tests expect. The ASSERT here returns from this helper alone; the calling test carries on.
  void loadRewarded() {
    sdk.loadRewarded(kRewarded);
    sw.w().runFor(0.2);
    ASSERT_TRUE(sdk.isRewardedReady(kRewarded));
    trace.clear();
  }
};

TEST(AdMediation, InitialisesOneTenthOfASecondAfterTheCallAtTheServicesStep) {
  test::ServicesWorld sw;
  AdMediation& sdk = *sw.w().service<AdMediation>();
  std::vector<std::pair<double, FrameStep>> seen;
  sdk.sdkInitialized().subscribe([&](const AdSdkConfiguration&) {
    seen.emplace_back(sw.w().time().realTime, sw.w().currentStep());
  });
  // A few frames first, so the tenth of a second is measured from the call and not from the start
  // of the world.
  sw.w().runFrames(3);
  const double calledAt = sw.w().time().realTime;
  sdk.initialize();
  EXPECT_TRUE(seen.empty()) << "delivered inside the call";
  EXPECT_FALSE(sdk.isInitialized());
  sw.w().runFrames(5);  // 0.083 s
  EXPECT_TRUE(seen.empty());
  sw.w().runFrame();  // 0.1 s
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_NEAR(seen[0].first - calledAt, 0.1, 1e-9);
  EXPECT_EQ(seen[0].second, FrameStep::Services);
  sdk.initialize();  // completes once
  sw.w().runFor(0.5);
  EXPECT_EQ(seen.size(), 1u);
}

TEST_F(AdsTest, LoadsFillOrFailAsTheControlsSay) {
  struct Case {
    bool fills;
    int failures;
    std::vector<std::string> expected;  // outcome of four loads in a row, each after the last ended
  };
  const Case cases[] = {
      {true, 0, {"loaded", "loaded", "loaded", "loaded"}},
      {false, 0, {"loadFailed", "loadFailed", "loadFailed", "loadFailed"}},
      {true, 2, {"loadFailed", "loadFailed", "loaded", "loaded"}},
  };
  for (const Case& c : cases) {
    ads.setFill(MediatedFormat::Interstitial, c.fills);
    ads.failNextLoads(MediatedFormat::Interstitial, c.failures);
    std::vector<std::string> got;
    for (int i = 0; i < 4; ++i) {
      trace.clear();
      sdk.loadInterstitial(kInter);
      EXPECT_TRUE(trace.empty()) << "delivered inside the call";
      EXPECT_FALSE(sdk.isInterstitialReady(kInter));
      sw.w().runFor(0.2);
      ASSERT_EQ(trace.size(), 1u);
      got.push_back(trace[0].substr(std::string("inter.").size()));
      EXPECT_EQ(sdk.isInterstitialReady(kInter), got.back() == "loaded");
      if (sdk.isInterstitialReady(kInter)) {  // use it up so the next load is a real one
        sdk.showInterstitial(kInter, "test", std::nullopt);
        sw.w().runFrames(3);
      }
    }
    EXPECT_EQ(got, c.expected) << "fills " << c.fills << ", failures " << c.failures;
  }
  // The other format is untouched by these controls.
  trace.clear();
  sdk.loadRewarded(kRewarded);
  sw.w().runFor(0.2);
  EXPECT_EQ(trace, (Trace{"rewarded.loaded"}));
}

TEST_F(AdsTest, RewardedOutcomesAndRewardOrder) {
  struct Case {
    RewardedOutcome outcome;
    RewardOrder order;
    Trace expected;
  };
  // Watching pays and closing early does not. The order setting moves the reward to one side or
  // the other of the resume and hidden pair, and a failed ad sends no pause, so there is no resume
  // either.
  const Case cases[] = {
      {RewardedOutcome::Watch, RewardOrder::BeforeHidden,
       {"pause", "rewarded.displayed", "rewarded.reward", "resume", "rewarded.hidden"}},
      {RewardedOutcome::Watch, RewardOrder::AfterHidden,
       {"pause", "rewarded.displayed", "resume", "rewarded.hidden", "rewarded.reward"}},
      {RewardedOutcome::Close, RewardOrder::BeforeHidden, {"pause", "rewarded.displayed", "resume", "rewarded.hidden"}},
      {RewardedOutcome::Fail, RewardOrder::BeforeHidden, {"rewarded.displayFailed"}},
  };
  for (const Case& c : cases) {
    loadRewarded();
    ads.setRewardedOutcome(c.outcome);
    ads.setRewardOrder(c.order);
    sdk.showRewarded(kRewarded, "Revive", std::nullopt);
    EXPECT_TRUE(trace.empty()) << "delivered inside the call";
    EXPECT_FALSE(sdk.isRewardedReady(kRewarded)) << "a shown ad is used up";
    // One frame puts the ad on screen and two more take it down, as the default duration is short.
    sw.w().runFrame();
    EXPECT_EQ(sw.w().inBackground(), c.outcome != RewardedOutcome::Fail);
    sw.w().runFrames(2);
    EXPECT_EQ(trace, c.expected);
    EXPECT_FALSE(sw.w().inBackground());
    EXPECT_FALSE(ads.onScreen());
  }
}

TEST_F(AdsTest, AFullScreenAdStaysUpForItsDurationWithTheGameClockStopped) {
  ads.setAdDuration(1.0);
  sdk.loadInterstitial(kInter);
  sw.w().runFor(0.2);
  trace.clear();
  sdk.showInterstitial(kInter, "GameWin", std::nullopt);
  sw.w().runFrame();
  ASSERT_EQ(trace, (Trace{"pause", "inter.displayed"}));
  const double shownReal = sw.w().time().realTime;
  const double shownGame = sw.w().time().gameTime;
  double hiddenReal = 0, hiddenGame = 0;
  // An extra handler reads both clocks at the moment of the event; read after runFor, the real
  // time would be about 0.05 s late.
  sdk.interstitialEvents().hidden.subscribe([&](const std::string&, const AdInfo&) {
    hiddenReal = sw.w().time().realTime;
    hiddenGame = sw.w().time().gameTime;
  });
  // Running 0.95 s and then 0.1 s puts the expected end at 1.0 s between two checks.
  sw.w().runFor(0.95);
  EXPECT_TRUE(sw.w().inBackground());
  EXPECT_EQ(trace.size(), 2u);
  sw.w().runFor(0.1);
  EXPECT_EQ(trace, (Trace{"pause", "inter.displayed", "resume", "inter.hidden"}));
  EXPECT_NEAR(hiddenGame, shownGame, 1e-9) << "the game clock ran in the background";
  EXPECT_NEAR(hiddenReal - shownReal, 1.0, 1e-9);
}

// The desktop's ad screens: the viewer closes the ad; the close button of an
// interstitial comes after its countdown, a rewarded video's is always there
// and pays only at the end.
TEST_F(AdsTest, AViewerClosesTheAdOnScreen) {
  struct Case {
    bool rewarded;
    double closeAfter;  // seconds after it was displayed
    bool closes;
    Trace expected;
  };
  // The length is 2.0 s, so 0.5 s is inside the countdown and 2.05 s just past it. At 0.5 s the
  // interstitial refuses to close, while the rewarded ad closes without paying.
  const Case cases[] = {
      {false, 0.5, false, {"pause", "inter.displayed"}},
      {false, 2.05, true, {"pause", "inter.displayed", "resume", "inter.hidden"}},
      {true, 0.5, true, {"pause", "rewarded.displayed", "resume", "rewarded.hidden"}},
      {true, 2.05, true, {"pause", "rewarded.displayed", "rewarded.reward", "resume", "rewarded.hidden"}},
  };
  for (const Case& c : cases) {
    ads.setViewerControlled(true);
    ads.setAdDuration(2.0);
    if (c.rewarded) {
      loadRewarded();
      sdk.showRewarded(kRewarded, "Revive", std::nullopt);
    } else {
      sdk.loadInterstitial(kInter);
      sw.w().runFor(0.2);
      trace.clear();
      sdk.showInterstitial(kInter, "WinLevel", std::nullopt);
    }
    sw.w().runFrame();
    ASSERT_TRUE(ads.onScreen());
    EXPECT_DOUBLE_EQ(ads.onScreen()->length, 2.0);
    // It does not end by itself.
    sw.w().runFor(c.closeAfter);
    ASSERT_TRUE(ads.onScreen());
    EXPECT_EQ(ads.closeByViewer(), c.closes);
    // False in either case: an ad that has just closed cannot close again, and a refused one is
    // still in its countdown.
    EXPECT_EQ(ads.closeByViewer(), false) << "closed twice";
    // closeByViewer answers at once, but the events follow at the services step of the next frame.
    sw.w().runFrame();
    EXPECT_EQ(trace, c.expected) << "rewarded " << c.rewarded << " after " << c.closeAfter;
    // A refused close leaves it up until the countdown allows it.
    if (!c.closes) {
      sw.w().runFor(2.0);
      EXPECT_TRUE(ads.closeByViewer());
      sw.w().runFrame();
    }
    EXPECT_FALSE(ads.onScreen());
    EXPECT_FALSE(sw.w().inBackground());
    trace.clear();
  }
}

TEST_F(AdsTest, ShowingWithNothingLoadedFailsToDisplayWithoutPausing) {
  sdk.showInterstitial(kInter, "GameWin", std::nullopt);
  sw.w().runFrames(2);
  EXPECT_EQ(trace, (Trace{"inter.displayFailed"}));
}

TEST_F(AdsTest, ASecondFullScreenAdWhileOneIsUpFailsToDisplay) {
  // Loaded before loadRewarded, whose wait lets it fill and whose clear drops the "inter.loaded"
  // line.
  sdk.loadInterstitial(kInter);
  loadRewarded();
  ads.setAdDuration(0.5);
  sdk.showRewarded(kRewarded, "a", std::nullopt);
  sw.w().runFrame();
  sdk.showInterstitial(kInter, "b", std::nullopt);
  // The first ad is undisturbed by the refused one: its reward, resume and hidden still follow
  // after its 0.5 s.
  sw.w().runFor(1);
  EXPECT_EQ(trace, (Trace{"pause", "rewarded.displayed", "inter.displayFailed", "rewarded.reward", "resume",
                          "rewarded.hidden"}));
}

TEST_F(AdsTest, EachSubscriberHasItsOwnToken) {
  int first = 0, second = 0;
  auto a = sdk.rewardedEvents().hidden.subscribe([&](const std::string&, const AdInfo&) { ++first; });
  auto b = sdk.rewardedEvents().hidden.subscribe([&](const std::string&, const AdInfo&) { ++second; });
  EXPECT_NE(a, b);
  EXPECT_TRUE(sdk.rewardedEvents().hidden.unsubscribe(a));
  EXPECT_FALSE(sdk.rewardedEvents().hidden.unsubscribe(a)) << "a token unsubscribes once";
  loadRewarded();
  sdk.showRewarded(kRewarded, "x", std::nullopt);
  sw.w().runFrames(3);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST(EventSource, AHandlerUnsubscribedDuringAnEmitIsNotCalledAfterIt) {
  EventSource<int> source;
  std::vector<std::string> calls;
  // Declared ahead because the first handler needs the token, which is assigned before the first
  // emit.
  SubscriptionToken second;
  source.subscribe([&](int) {
    calls.push_back("first");
    source.unsubscribe(second);
    // Added during an emit, so it waits for the next one. The second emit adds one more, yet
    // "late" is in the list once, as that newcomer has to wait as well.
    source.subscribe([&](int) { calls.push_back("late"); });
  });
  second = source.subscribe([&](int) { calls.push_back("second"); });
  source.emit(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
  calls.clear();
  source.emit(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "late"}));
}

TEST(AdMediation, ABannerShownBeforeItIsCreatedShowsOnceCreated) {
  test::ServicesWorld sw;
  AdMediation& sdk = *sw.w().service<AdMediation>();
  SimAdMediation& ads = sw.services->ads;
  // The wish to show is kept under the unit id until the banner is created, though there is no
  // banner to look up yet.
  sdk.showBanner(kBanner);
  EXPECT_EQ(ads.banner(kBanner), nullptr);
  int loaded = 0;
  sdk.bannerEvents().loaded.subscribe([&](const std::string&, const AdInfo&) { ++loaded; });
  sdk.createBanner(kBanner, BannerPosition::BottomCenter);
  sdk.setBannerExtraParameter(kBanner, "adaptive_banner", "false");
  sdk.setBannerBackgroundColor(kBanner, {255, 255, 255, 0});
  const auto* b = ads.banner(kBanner);
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->visible);
  EXPECT_EQ(b->extraParameters.at("adaptive_banner"), "false");
  EXPECT_EQ(b->background, (Rgba{255, 255, 255, 0}));
  sw.w().runFor(0.2);
  EXPECT_EQ(loaded, 1);
  sdk.hideBanner(kBanner);
  EXPECT_FALSE(ads.banner(kBanner)->visible);
  // Hidden before creation: nothing is shown when it comes.
  sdk.showBanner("other");
  sdk.hideBanner("other");
  sdk.createBanner("other", BannerPosition::BottomCenter);
  EXPECT_FALSE(ads.banner("other")->visible);
}

TEST_F(AdsTest, EveryRequestIsRecordedWithItsPlacementAndClocks) {
  sdk.loadRewarded(kRewarded);
  sw.w().runFor(0.2);
  sw.w().setTimeScale(0.5);
  sdk.showRewarded(kRewarded, "Revive", std::nullopt);
  sdk.createBanner(kBanner, BannerPosition::BottomCenter);
  sdk.showBanner(kBanner);
  sdk.hideBanner(kBanner);
  const auto calls = sw.services->adCalls.calls();
  std::vector<std::string> ops;
  for (const auto& c : calls) ops.push_back(c.format + " " + c.op + (c.placement ? " " + *c.placement : ""));
  // "mediation init" comes from SetUp, and setting the key leaves no entry.
  EXPECT_EQ(ops, (std::vector<std::string>{"mediation init", "rewarded load", "rewarded show Revive", "banner create",
                                           "banner show", "banner hide"}));
  // No frame has run since the show, so the clocks still read what they did when it was recorded.
  EXPECT_DOUBLE_EQ(calls[2].realTime, sw.w().time().realTime);
  EXPECT_DOUBLE_EQ(calls[2].gameTime, sw.w().time().gameTime);
  const auto json = sw.services->adCalls.toJson();
  EXPECT_EQ(json[2]["placement"], "Revive");
  // A call without a placement leaves the key out instead of writing null.
  EXPECT_FALSE(json[1].contains("placement"));
}

}  // namespace
}  // namespace bf
