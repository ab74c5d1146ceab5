/*
 * Tests the skin offered as a reward: how a new one is drawn, and how a watched video unlocks it.
 * The redraw tests mark skins as opened in the preferences before startLevel, because the
 * controller builds its list of opened skins from them. The video test runs with the ad services
 * and sets each outcome before asking for the skin.
 */
#include <gtest/gtest.h>

#include "economy/skin_offer.h"
#include "flow/game_manager.h"
#include "platform/ui.h"
#include "services/ads_fixture.h"
#include "support/game_fixture.h"

namespace bf {
namespace {

using test::AdsFixture;
using test::GameFixture;

void expectStoredAndShown(GameFixture& f, GameManager& gm) {
  // The default of -1 tells a key that was never written from a stored 0.
  EXPECT_EQ(f.prefs().getInt("rewardSkinsIndex", -1), gm.RewardSkinsIndex);
  EXPECT_EQ(f.component<Image>("RewardSkinsImageIndex").picture.id,
            "RewardSkins" + std::to_string(gm.RewardSkinsIndex));
  EXPECT_EQ(f.component<Text>("fillText").text, "0%");
  EXPECT_EQ(f.component<Image>("fillBar").fillAmount(), 0);
  EXPECT_EQ(f.prefs().getInt("latestFillBarPercent", -1), 0);
}

TEST(SkinOfferRedraw, EachOfferFollowsTheSharedRuleAndIsStoredAndShown) {
  GameFixture f;
  f.prefs().setInt("3", 1);
  f.prefs().setInt("12", 1);
  GameManager& gm = f.startLevel();
  ASSERT_EQ(gm.CharacterSkinOpened, (std::vector<int>{3, 12}));
  for (int i = 0; i < 100; ++i) {
    // Kept because the previous offer is itself one of the numbers the next draw must avoid.
    const int previous = gm.RewardSkinsIndex;
    gm.reloadSkinReward();
    EXPECT_EQ(gm.tempLRSI, previous);
    ASSERT_TRUE(skin_offer::acceptable(gm.RewardSkinsIndex,
                                       {previous, gm.CharacterSkinOpened, gm.SpinSkinsIndex, gm.SpinSkinsIndex2}))
        << gm.RewardSkinsIndex << " after " << previous;
    expectStoredAndShown(f, gm);
  }
}

// 27 of the 31 numbers are opened, all but 5, 9, 14 and 19. Redrawing until a number is acceptable
// might never end, so only the return and the range 1 to 31 are checked.
TEST(SkinOfferRedraw, EndsWhenEveryNumberIsExcluded) {
  GameFixture f;
  for (int n = 1; n <= 31; ++n)
    if (n != 5 && n != 9 && n != 14 && n != 19) f.prefs().setInt(std::to_string(n), 1);
  GameManager& gm = f.startLevel();
  ASSERT_EQ(gm.CharacterSkinOpened.size(), 27u);
  gm.reloadSkinReward();  // returns: the first draw stands
  EXPECT_GE(gm.RewardSkinsIndex, 1);
  EXPECT_LE(gm.RewardSkinsIndex, 31);
  expectStoredAndShown(f, gm);
}

// The offer at the start is number 26. Taking it sets "playerIndex" to 26 and "26" to 1, empties
// the bar from 100 to 0 and draws another offer; otherwise all four stay as they were.
TEST(SkinOfferTake, OnlyAWatchedVideoUnlocksTheOffer) {
  struct Case {
    const char* what;
    bool ready;
    RewardedOutcome outcome;
    bool taken;
  };
  const Case cases[] = {{"watched", true, RewardedOutcome::Watch, true},
                        {"closed early", true, RewardedOutcome::Close, false},
                        {"no video ready", false, RewardedOutcome::Watch, false}};
  for (const Case& c : cases) {
    AdsFixture f;
    f.prefs().setInt("latestFillBarPercent", 100);
    f.world->loadScene("GameScene");
    f.world->runFrames(2);
    if (!c.ready) {
      // The loaded video is used up, and the next load finds none.
      f.sim().ads.setFill(MediatedFormat::Rewarded, false);
      f.sim().ads.setRewardedOutcome(RewardedOutcome::Close);
      f.ads().ShowVideoAds(&f.gm(), {}, {}, "warm-up");
      f.world->runFor(0.5);
    }
    f.sim().ads.setRewardedOutcome(c.outcome);
    f.gm().getSkinAfter100Percent();
    f.world->runFor(0.5);
    EXPECT_EQ(f.prefs().getInt("playerIndex", 0), c.taken ? 26 : 0) << c.what;
    EXPECT_EQ(f.prefs().getInt("26", 0), c.taken ? 1 : 0) << c.what;
    EXPECT_EQ(f.prefs().getInt("latestFillBarPercent", -1), c.taken ? 0 : 100) << c.what;
    EXPECT_EQ(f.gm().RewardSkinsIndex != 26, c.taken) << c.what;
  }
}

}  // namespace
}  // namespace bf
