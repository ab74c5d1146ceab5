/*
 * Drives the ads facade and the mediation controller beneath it against a simulated ad service on
 * a simulated clock. A typical test sets the simulator's outcome, asks for an ad, runs the world
 * long enough for it to finish, and then reads the callbacks, preferences, analytics journals and
 * recorded shows. What a show sets at once is checked before the clock moves, and what depends on
 * the ad ending is checked after. The rewarded outcomes and the interstitial pacing are tables of
 * parameterized cases.
 */
#include "services/ads_controller.h"

#include <gtest/gtest.h>

#include "actors/player_movement.h"
#include "ads_fixture.h"
#include "base/pref_keys.h"

namespace bf {
namespace {

using test::AdsFixture;
using test::Trace;
using Kind = AnalyticsEntry::Kind;

// A component standing for whatever scene object asks for a video.
class Requester final : public Component {
 public:
  static constexpr const char* kClassName = "Requester";
};

struct RewardedCase {
  const char* name;
  bool ready;
  RewardedOutcome outcome;
  RewardOrder order;
  Trace expected;
};

// Adds nothing to the gtest base; each case builds its own AdsFixture, so no state passes between
// cases.
class RewardedContract : public ::testing::TestWithParam<RewardedCase> {};

TEST_P(RewardedContract, RunsBothCallbacksInOrderOnlyWhenEarned) {
  const RewardedCase& c = GetParam();
  AdsFixture f;
  // Turning fill off first matters: the ad already loaded can still be shown, but the load that
  // follows it finds nothing. The warm-up video then uses up that ad and leaves the service not
  // ready.
  if (!c.ready) {
    // The first video is used up; nothing fills after it.
    f.sim().ads.setFill(MediatedFormat::Rewarded, false);
    f.sim().ads.setRewardedOutcome(RewardedOutcome::Close);
    f.ads().ShowVideoAds(&f.gm(), {}, {}, "warm-up");
    f.world->runFor(0.5);
    ASSERT_FALSE(f.mediation().IsVideoRewardAdsReady());
  }
  f.sim().ads.setRewardedOutcome(c.outcome);
  f.sim().ads.setRewardOrder(c.order);
  f.sim().ads.setAdDuration(0.5);
  // Snapshots come after the warm-up, which may have left events and a timestamp of its own.
  const auto eventsBefore = f.journal(Kind::Event).size();
  const float stampBefore = f.ads().adsFullTimestamp;
  // The mark and the preference are reset so that the checks below see only what the show under
  // test does.
  f.resumeFromAds() = false;
  f.prefs().setInt(keys::watchAds, 0);

  Trace trace;
  f.ads().ShowVideoAds(
      &f.gm(), [&] { trace.push_back("earned"); }, [&] { trace.push_back("closed"); }, "Revive");
  // Checked before the clock runs: the resume mark and the watch count are set as part of asking,
  // not when the ad ends.
  if (c.ready) {
    EXPECT_TRUE(f.resumeFromAds());
    EXPECT_EQ(f.prefs().getInt(keys::watchAds, 0), 1);
  }
  // Twice the ad's length of 0.5 s, so the ad, its reward and its closing have all happened.
  f.world->runFor(1.0);

  EXPECT_EQ(trace, c.expected);
  if (!c.ready) {
    EXPECT_EQ(f.journal(Kind::Event).size(), eventsBefore);
    // The default of -1 tells a stored 0 from a missing key. The 0 written earlier must still be
    // there.
    EXPECT_EQ(f.prefs().getInt(keys::watchAds, -1), 0);
    EXPECT_EQ(f.ads().adsFullTimestamp, stampBefore);
    EXPECT_FALSE(f.resumeFromAds());
    return;
  }
  const auto events = f.journal(Kind::Event);
  // Exactly one event for a ready ad, whether it was watched, closed early or failed to display.
  ASSERT_EQ(events.size(), eventsBefore + 1);
  EXPECT_EQ(events.back().name, "rewarded_video_show");
  // The level is counted from 0 in the game and reported from 1. Analytics takes it as an integer,
  // attribution as text.
  EXPECT_EQ(events.back().params, std::vector{AnalyticsParam::integer("level", f.gm().level + 1)});
  const auto attribution = f.journal(Kind::Attribution);
  ASSERT_FALSE(attribution.empty());
  EXPECT_EQ(attribution.back().name, "rewarded_video_show");
  EXPECT_EQ(attribution.back().values.at("af_level"), std::to_string(f.gm().level + 1));
  EXPECT_EQ(f.shows("rewarded").back().placement, "Revive");
  // Only a hidden ad clears the mark; a display failure leaves it as the facade set it.
  EXPECT_EQ(f.resumeFromAds(), c.outcome == RewardedOutcome::Fail);
  // Whatever happened, a fresh video is on its way and then waiting.
  EXPECT_TRUE(f.mediation().IsVideoRewardAdsReady());
}

// The two watched rows expect the same trace although the reward arrives on different sides of the
// hidden event. An early close runs neither callback, not even the closed one. The lambda names
// each case, and gtest accepts only letters, digits and underscores in such names.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, RewardedContract,
    ::testing::Values(
        RewardedCase{"WatchedRewardBeforeHidden", true, RewardedOutcome::Watch, RewardOrder::BeforeHidden,
                     {"earned", "closed"}},
        RewardedCase{"WatchedRewardAfterHidden", true, RewardedOutcome::Watch, RewardOrder::AfterHidden,
                     {"earned", "closed"}},
        RewardedCase{"ClosedEarly", true, RewardedOutcome::Close, RewardOrder::BeforeHidden, {}},
        RewardedCase{"DisplayFailed", true, RewardedOutcome::Fail, RewardOrder::BeforeHidden, {}},
        RewardedCase{"NotReady", false, RewardedOutcome::Watch, RewardOrder::BeforeHidden, {}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(AdsController, ARewardForARequesterDestroyedMeanwhileIsDroppedWithALogLine) {
  AdsFixture f;
  f.sim().ads.setAdDuration(1.0);
  Trace trace;
  GameObject& holder = f.world->createObject("holder");
  auto& requester = holder.addComponent<Requester>();
  f.ads().ShowVideoAds(
      &requester, [&] { trace.push_back("earned"); }, [&] { trace.push_back("closed"); }, "Revive");
  // The ad lasts 1 s, so at 0.2 s it is still playing, and the requester goes away before the
  // reward can arrive.
  f.world->runFor(0.2);
  ASSERT_TRUE(f.sim().ads.onScreen());
  f.world->destroy(holder);
  f.world->runFor(1.5);
  // Both callbacks are dropped, not just the earning one, since they belong to a requester that no
  // longer exists.
  EXPECT_TRUE(trace.empty());
  EXPECT_TRUE(f.logged("reward for \"Revive\" dropped"));
}

TEST(AdsController, AVideoUpgradeWatchedAcrossARetryPaysNothingToTheNewScene) {
  AdsFixture f;
  f.prefs().setInt(keys::level, 1);
  f.world->loadScene("GameScene");
  f.world->runFrames(2);
  f.sim().ads.setAdDuration(1.0);
  f.gm().AdsUpgradeSpeed();
  f.world->runFor(0.2);
  ASSERT_TRUE(f.sim().ads.onScreen());
  // The scene reloads while the video plays (a retry that was already due).
  f.world->loadScene("GameScene");
  // Covers the 0.8 s left of the video, so the reward event falls after the reload.
  f.world->runFor(1.5);
  EXPECT_FALSE(f.sim().ads.onScreen());
  // Neither the level in memory nor the stored one may change. The missing key shows that nothing
  // was saved.
  EXPECT_EQ(f.gm().speedLevel, 0);
  EXPECT_FALSE(f.prefs().hasKey(keys::speedLevel));
  EXPECT_TRUE(f.logged("reward for \"Upgrade_Reward\" dropped"));
}

TEST(AdsController, AWatchedVideoUpgradeRaisesOneStatWithoutCoins) {
  AdsFixture f;
  // Stored before the scene loads, so that the game starts from them; the coin count is read back
  // as 20 further down.
  f.prefs().setInt(keys::level, 1);
  f.prefs().setInt(keys::coin, 20);
  f.world->loadScene("GameScene");
  f.world->runFrames(2);
  f.gm().AdsUpgradeAtkSpeed();
  f.world->runFor(0.5);
  EXPECT_EQ(f.gm().atkSpeedLevel, 1);
  EXPECT_EQ(f.prefs().getInt(keys::atkSpeedLevel, 0), 1);
  // The new level is the index into the speed table, and the player's component must already have
  // the new value.
  EXPECT_FLOAT_EQ(f.world->shared<PlayerMovement>().atkSpeed, f.gm().AtkSpeed[1]);
  EXPECT_EQ(f.gm().speedLevel, 0);
  EXPECT_EQ(f.gm().coinCount, 20);
  // No coins are taken, and nothing is recorded as spent either.
  EXPECT_FALSE(f.prefs().hasKey(keys::totalSpent));
  EXPECT_EQ(f.shows("rewarded").back().placement, "Upgrade_Reward");

  // Closed early: no level.
  f.sim().ads.setRewardedOutcome(RewardedOutcome::Close);
  f.gm().AdsUpgradeAtkSpeed();
  f.world->runFor(0.5);
  EXPECT_EQ(f.gm().atkSpeedLevel, 1);
}

TEST(MaxAdsController, TheLatestPairRunsOnEveryRewardEvent) {
  AdsFixture f;
  Trace trace;
  // Called on the mediation controller directly. The second request replaces the stored pair
  // before any reward arrives, so the first pair never runs.
  f.mediation().ShowVideoAds([&] { trace.push_back("a.earned"); }, [&] { trace.push_back("a.closed"); }, "Spin");
  f.mediation().ShowVideoAds([&] { trace.push_back("b.earned"); }, [&] { trace.push_back("b.closed"); }, "Spin");
  f.world->runFor(0.5);
  EXPECT_EQ(trace, (Trace{"b.earned", "b.closed"}));
  // The pair is never cleared: a repeated reward event runs it again.
  f.sim().ads.rewardedEvents().receivedReward.emit(f.mediation().RewardedAdUnitId, AdReward{"reward", 1}, AdInfo{});
  EXPECT_EQ(trace, (Trace{"b.earned", "b.closed", "b.earned", "b.closed"}));
}

TEST(MaxAdsController, ADestroyedControllerLeavesTheServiceAndItsOtherSubscribers) {
  AdsFixture f;
  RewardedAdEvents& r = f.sim().ads.rewardedEvents();
  FullScreenAdEvents& i = f.sim().ads.interstitialEvents();
  // Counted while the controller is still subscribed and before the extra subscriber below is
  // added.
  const auto rewardedBefore = r.receivedReward.subscriberCount();
  const auto hiddenBefore = i.hidden.subscriberCount();
  int others = 0;
  r.receivedReward.subscribe([&](const std::string&, const AdReward&, const AdInfo&) { ++others; });
  f.world->destroy(f.mediation().gameObject());
  f.world->runFrames(1);
  // One added and one removed gives the starting count again; the hidden event had no addition, so
  // it is one lower.
  EXPECT_EQ(r.receivedReward.subscriberCount(), rewardedBefore);  // ours gone, the other stays
  EXPECT_EQ(i.hidden.subscriberCount(), hiddenBefore - 1);
  // Raised with the controller gone, to show that the remaining subscriber is still reached.
  r.receivedReward.emit("any", AdReward{}, AdInfo{});
  EXPECT_EQ(others, 1);
}

// ---- the pacing rule ----

struct PacingCase {
  const char* name;
  int level;
  float threshold;
  float cooldown;
  float elapsed;  // game-clock seconds since the last full-screen ad
  bool shown;
};

class InterstitialPacing : public ::testing::TestWithParam<PacingCase> {};

TEST_P(InterstitialPacing, FollowsTheLevelAndTheCooldown) {
  const PacingCase& c = GetParam();
  AdsFixture f;
  // Moves the clock beyond the longest elapsed time in the table, 11 s, so that the timestamp
  // computed below stays positive.
  f.world->runFor(12);
  AdsController& ads = f.ads();
  f.gm().level = c.level;
  ads.levelNumberShowInt = c.threshold;
  ads.adsCooldown = c.cooldown;
  // Narrowed to float like the timestamp it is compared with, so the equality check after the show
  // can be exact.
  const float now = static_cast<float>(f.world->time().gameTime);
  ads.adsFullTimestamp = now - c.elapsed;
  const float stampBefore = ads.adsFullTimestamp;
  f.resumeFromAds() = false;
  // A value that none of the cases uses as its cooldown, so a cooldown of 7 afterwards can only
  // have come from here.
  f.sim().remote.setActiveValue("TimeCheck", "7");

  ads.ShowInterstitial("Win");

  EXPECT_EQ(f.resumeFromAds(), c.shown);
  EXPECT_EQ(f.prefs().hasKey(keys::watchAds), c.shown);
  EXPECT_EQ(f.shows("interstitial").size(), c.shown ? 1u : 0u);
  const auto events = f.journal(Kind::Event);
  const auto attribution = f.journal(Kind::Attribution);
  if (!c.shown) {
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(attribution.empty());
    // A refused show leaves the timestamp and the cooldown alone, so asking too early doesn't push
    // the next ad further away.
    EXPECT_EQ(ads.adsFullTimestamp, stampBefore);
    EXPECT_EQ(ads.adsCooldown, c.cooldown);
    return;
  }
  EXPECT_EQ(f.shows("interstitial")[0].placement, "Win");
  // The clock has not moved since now was read, so the stamp is the moment of asking, not of the
  // ad's end.
  EXPECT_EQ(ads.adsFullTimestamp, now);
  // The remote cooldown is taken over when an ad is shown, so it governs the next one; this show
  // was judged by the old value.
  EXPECT_EQ(ads.adsCooldown, 7);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].name, "Interstitial_show");
  EXPECT_EQ(events[0].params, std::vector{AnalyticsParam::integer("level", c.level + 1)});
  ASSERT_EQ(attribution.size(), 1u);
  EXPECT_EQ(attribution[0].name, "Interstitial_show");
  EXPECT_EQ(attribution[0].values, (std::map<std::string, std::string>{{"af_level", std::to_string(c.level + 1)}}));
}

// Both conditions must hold: the level is at least the threshold, and the elapsed time is strictly
// greater than the cooldown. Level 2 with threshold 2 passes. With a cooldown of 0, an elapsed
// time of 0 is refused and 0.1 s is accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, InterstitialPacing,
    ::testing::Values(PacingCase{"AtTheThreshold", 2, 2, 0, 1, true},
                      PacingCase{"BelowTheThreshold", 1, 2, 0, 1, false},
                      PacingCase{"FarBelowARaisedThreshold", 5, 6, 0, 5, false},
                      PacingCase{"ThresholdZeroOnTheFirstLevel", 0, 0, 0, 1, true},
                      PacingCase{"InsideTheCooldown", 9, 2, 10, 9.5f, false},
                      PacingCase{"PastTheCooldown", 9, 2, 10, 10.5f, true},
                      PacingCase{"NoCooldownSameMoment", 9, 2, 0, 0, false},
                      PacingCase{"NoCooldownClockMoved", 9, 2, 0, 0.1f, true},
                      PacingCase{"CooldownMetButLevelLow", 1, 2, 10, 11, false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(AdsController, ShowInterstitialLevelAsksOnlyWithAnAdWaiting) {
  AdsFixture f;
  f.gm().level = 3;
  f.sim().remote.setActiveValue("TimeCheck", "0");  // over the launch's fetched cooldown: no pacing in the way
  f.sim().ads.setFill(MediatedFormat::Interstitial, false);
  f.ads().ShowInterstitialLevel("Win");  // the first one waits
  f.world->runFor(0.5);
  // The ad that was loaded at the start was shown, and with fill off no other replaces it.
  ASSERT_EQ(f.shows("interstitial").size(), 1u);
  ASSERT_FALSE(f.mediation().IsInterstitialAdsReady());
  // Lets the clock move past the last show, so pacing can't be the reason the next request is
  // refused.
  f.world->runFor(1);
  f.ads().ShowInterstitialLevel("Win");
  // Without a waiting ad, neither a show request nor an analytics event is made.
  EXPECT_EQ(f.shows("interstitial").size(), 1u);
  EXPECT_EQ(f.journal(Kind::Event).size(), 1u);
  // The plain show asks all the same, and records everything.
  f.ads().ShowInterstitial("Win");
  EXPECT_EQ(f.shows("interstitial").size(), 2u);
  EXPECT_EQ(f.journal(Kind::Event).size(), 2u);
}

TEST(AdsController, OneFacadeSurvivesReloadsAndALaterCopyRemovesItself) {
  AdsFixture f;
  AdsController* first = &f.ads();
  f.world->loadScene("GameScene");
  f.world->runFrames(2);
  // The very same object, not an equal new one: the facade outlives the scene it was created in.
  EXPECT_EQ(AdsController::Instance(*f.world), first);
  GameObject& copy = f.world->createObject("copy");
  copy.addComponent<AdsController>();
  f.world->runFrames(2);
  // Checked together with the pointer below: one facade is left, and it is the earlier one.
  EXPECT_EQ(f.world->componentsOfClass(AdsController::kClassName).size(), 1u);
  EXPECT_EQ(AdsController::Instance(*f.world), first);
}

// The facade's own start routine for the app-open ads: nothing in the game calls
// it, and it does what the launcher does, 1 s of game clock later.
TEST(AdsController, LoadAppOpenStartsTheAppOpenAdsAfterOneSecondOfGameClock) {
  AdsFixture f;
  // Counts the logged app-open calls of one operation; the condition is added to n as 0 or 1.
  auto count = [&](const std::string& op) {
    int n = 0;
    for (const AdCall& c : f.sim().adCalls.calls()) n += c.format == "appopen" && c.op == op;
    return n;
  };
  ASSERT_EQ(count("init"), 1) << "the launcher's, at launch";
  const int loads = count("load");
  f.ads().loadAppOpen();
  // Just short of the one-second wait, so the second init must not have happened yet; the next 0.1
  // s crosses it at 1.05 s.
  f.world->runFor(0.95);
  EXPECT_EQ(count("init"), 1);
  f.world->runFor(0.1);
  EXPECT_EQ(count("init"), 2);
  // The load comes a little after the init, so the clock needs a further step, to 1.2 s in all.
  f.world->runFor(0.15);
  EXPECT_EQ(count("load"), loads + 1) << "the shared manager's LoadAd, once the service is up";
  EXPECT_EQ(count("show"), 1) << "the first-open show was the launch's; this load only keeps an ad";
}

}  // namespace
}  // namespace bf
