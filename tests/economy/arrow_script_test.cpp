/*
 * Checks how a win's coins are multiplied, first the factor each zone tag gives, then the whole
 * path on a won level's screen. The arrow's place sets the sum on offer, a watched video banks
 * that sum in the store and opens the coin panel, and the claim counts it up on screen and loads
 * the next level. The store is therefore ahead of the displayed count between the two steps. The
 * tests also cover a video closed early and repeated taps.
 */
#include "economy/arrow_script.h"

#include <gtest/gtest.h>

#include "content/arrow_sweep.h"
#include "economy/multiplier_zones.h"
#include "platform/audio.h"
#include "platform/ui.h"
#include "services/ads_fixture.h"

namespace bf {
namespace {

using test::AdsFixture;
using test::componentOf;

TEST(MultiplierZones, TagsAreComparedInOrderAndOthersPayNothing) {
  struct Case {
    const char* tag;
    int factor;
  };
  // Only exact tags match: "X2" differs in case and "x3" is no zone, so both give 0, as does an
  // empty tag.
  for (Case c : {Case{"x2", 2}, Case{"x4", 4}, Case{"x6", 6}, Case{"x3", 0}, Case{"X2", 0}, Case{"", 0},
                 Case{"Player", 0}})
    EXPECT_EQ(multiplier::factorOf(c.tag), c.factor) << c.tag;
}

// A won level's win screen, with the arrow held where a case puts it.
struct WinScreen : AdsFixture {
  // The order matters: coins are stored before the scene loads, so the controller starts from
  // them. Zero speed keeps the arrow still, zero enemies wins the level, and 1.1 s lets the win
  // screen come up.
  explicit WinScreen(int coins) {
    prefs().setInt("coin", coins);
    world->loadScene("GameScene");
    world->runFrames(2);
    componentOf<ArrowSweep>(object("Arrow")).speed = 0;
    gm().enemy = 0;
    world->runFor(1.1);
  }
  ArrowScript& arrow() { return componentOf<ArrowScript>(object("Arrow")); }
  // The frames after the move let the zone under the arrow take effect before a test reads the
  // sum.
  void holdArrowAt(float x) {
    componentOf<RectTransform>(object("Arrow")).setAnchoredPosition({x, 0});
    world->runFrames(2);
  }
  // Counts over the whole sound record, so a caller interested in one stretch must subtract an
  // earlier count.
  long coinSteps() {
    long n = 0;
    for (const SoundPlay& p : Audio::of(*world).record()) n += p.clip == "CoinPlus";
    return n;
  }
};

TEST(MultiplierBar, TheZoneUnderTheArrowWhenTheRewardArrivesIsBankedThenClaimed) {
  struct Case {
    float x;  // the arrow's place on the bar
    int coins;
  };
  // One place in each zone: the sums 200, 400 and 600 stand in the same ratio as the factors 2, 4
  // and 6.
  for (Case c : {Case{-300, 200}, Case{0, 400}, Case{300, 600}}) {
    WinScreen f(50);
    ASSERT_TRUE(f.object("GameWinUI").activeInHierarchy());
    f.holdArrowAt(c.x);
    EXPECT_EQ(f.arrow().temp, c.coins) << c.x;
    const std::string& label = f.component<Text>("xText").text;
    EXPECT_EQ(label.substr(0, 1), "+") << label;
    EXPECT_EQ(label.substr(1), std::to_string(c.coins)) << label;
    f.arrow().clickAdsX();
    f.world->runFor(0.5);
    ASSERT_EQ(f.shows("rewarded").size(), 1u);
    EXPECT_EQ(f.shows("rewarded").back().placement, "");
    EXPECT_TRUE(f.object("CoinPanel").activeSelf()) << c.x;
    EXPECT_EQ(f.prefs().getInt("coin"), 50 + c.coins) << c.x << ": stored at once";
    EXPECT_EQ(f.gm().coinCount, 50) << c.x << ": the screen waits for the claim";
    EXPECT_EQ(f.prefs().getInt("totalEarn"), c.coins);

    const long before = f.coinSteps();
    const int loads = f.world->sceneLoads();
    f.arrow().clickClaim();
    // The largest case takes longest: 600 coins in steps of 10 are 60 frames, about 1 s, and with
    // the 0.8 s wait that is 1.8 s, within the 2.5 s run.
    f.world->runFor(2.5);  // 60 steps a frame each, then 0.8 s
    EXPECT_EQ(f.coinSteps() - before, c.coins / 10) << c.x << ": steps of 10";
    EXPECT_EQ(f.gm().coinCount, 50 + c.coins) << c.x << ": after the reload too";
    EXPECT_EQ(f.prefs().getInt("coin"), 50 + c.coins) << c.x;
    // The total earned grows at both steps, for the middle zone 400 and then 800, while the coins
    // themselves are added once.
    EXPECT_EQ(f.prefs().getInt("totalEarn"), 2 * c.coins) << c.x << ": banked and claimed";
    EXPECT_EQ(f.world->sceneLoads(), loads + 1) << c.x << ": the next level";
    EXPECT_EQ(f.gm().levelNext, 2) << c.x;
  }
}

TEST(MultiplierBar, AVideoNotWatchedPaysNothingAndMayBeTriedAgain) {
  WinScreen f(50);
  f.sim().ads.setRewardedOutcome(RewardedOutcome::Close);
  f.arrow().clickAdsX();
  f.world->runFor(0.5);
  EXPECT_FALSE(f.object("CoinPanel").activeSelf());
  EXPECT_EQ(f.prefs().getInt("coin"), 50);
  EXPECT_FALSE(f.arrow().rewarded());
  f.sim().ads.setRewardedOutcome(RewardedOutcome::Watch);
  f.arrow().clickAdsX();
  f.world->runFor(0.5);
  EXPECT_TRUE(f.object("CoinPanel").activeSelf());
  // The arrow was never moved here, so the sum is the one for the middle of the bar.
  EXPECT_EQ(f.prefs().getInt("coin"), 50 + 400);
}

TEST(MultiplierBar, TapsAfterTheRewardPayAndReloadOnce) {
  WinScreen f(0);
  f.arrow().clickAdsX();
  f.world->runFor(0.5);
  f.arrow().clickAdsX();
  f.world->runFor(0.5);
  EXPECT_EQ(f.shows("rewarded").size(), 1u) << "no second video after the reward";
  EXPECT_EQ(f.prefs().getInt("coin"), 400);
  const int loads = f.world->sceneLoads();
  // Three claims with no frame between them, so the guard has to take effect at once. One claim
  // brings the total from 400 to 800, and a second one counted would make it 1200.
  f.arrow().clickClaim();
  f.arrow().clickClaim();
  f.gm().CoinRewardClaim();  // the controller's own claim also runs once
  f.world->runFor(0.5);
  EXPECT_EQ(f.prefs().getInt("totalEarn"), 800);
  f.world->runFor(2);
  EXPECT_EQ(f.world->sceneLoads(), loads + 1) << "reloaded once";
  EXPECT_EQ(f.gm().coinCount, 400);
  EXPECT_EQ(f.prefs().getInt("totalEarn"), 800);
}

}  // namespace
}  // namespace bf
