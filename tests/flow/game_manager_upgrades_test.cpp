/*
 * Buys stat upgrades with coins and checks the price rule, the top level and what a purchase does
 * to the buttons of the other stats. Balance and levels go into the preferences before
 * startLevel(), since set-up decides from them which buttons show; an upgrade call then changes
 * the level, the stored balance, the shared player stats and the labels together.
 */
#include <gtest/gtest.h>

#include "actors/player_movement.h"
#include "flow/game_manager.h"
#include "platform/ui.h"
#include "support/game_fixture.h"

namespace bf {
namespace {

using test::GameFixture;

TEST(CoinUpgrades, BuyALevelWhenTheBalanceReachesThePrice) {
  struct Case {
    int coins, storedLevel;
    bool bought;
  };
  // Strictly "less than" refuses: a balance equal to the price buys.
  for (Case c : {Case{50, 0, true}, Case{49, 0, false}, Case{950, 18, true}, Case{949, 18, false}}) {
    GameFixture f;
    f.prefs().setInt("coin", c.coins);
    f.prefs().setInt("speedLevel", c.storedLevel);
    GameManager& gm = f.startLevel();
    gm.UpgradeSpeed();
    // Level 0 costs 50 and level 18 costs 950, so the table tries each price exactly and one coin
    // short of it.
    const int price = 50 * (c.storedLevel + 1);
    EXPECT_EQ(gm.speedLevel, c.storedLevel + (c.bought ? 1 : 0)) << c.coins;
    EXPECT_EQ(f.prefs().getInt("coin"), c.bought ? c.coins - price : c.coins);
    EXPECT_EQ(f.prefs().getInt("totalSpent"), c.bought ? price : 0);
    EXPECT_EQ(f.prefs().getInt("speedLevel"), c.storedLevel + (c.bought ? 1 : 0));
    if (c.bought) {
      EXPECT_FLOAT_EQ(f.world->shared<PlayerMovement>().moveSpeed, gm.Speed[static_cast<std::size_t>(gm.speedLevel)]);
    }
  }
}

TEST(CoinUpgrades, TheTopLevelShowsTheBadgeAndHidesBothButtons) {
  GameFixture f;
  f.prefs().setInt("coin", 5000);
  // Level 18 is one below the top, so a single purchase reaches 19, where no further price exists.
  f.prefs().setInt("sizeLevel", 18);
  GameManager& gm = f.startLevel();
  gm.UpgradeSize();
  EXPECT_EQ(gm.sizeLevel, 19);
  EXPECT_TRUE(f.object("SizeMax").activeSelf());
  EXPECT_FALSE(f.object("UpgradeSize").activeSelf());
  EXPECT_FALSE(f.object("SizeAdsBtn").activeSelf());
  EXPECT_FLOAT_EQ(gm.PlayerObject->transform().localScale().x, 5.9f) << "the character grows with the size stat";
  const int coins = gm.coinCount;
  gm.UpgradeSize();  // at the top nothing changes
  EXPECT_EQ(gm.sizeLevel, 19);
  EXPECT_EQ(gm.coinCount, coins);
}

TEST(CoinUpgrades, ABuyCanHideTheOtherStatsCoinButtons) {
  GameFixture f;
  f.prefs().setInt("coin", 60);  // every first level costs 50
  GameManager& gm = f.startLevel();
  EXPECT_TRUE(f.object("UpgradeSize").activeSelf());
  gm.UpgradeSpeed();
  // 60 - 50 leaves 10, less than the 50 that size and attack speed still ask, so their video
  // buttons take over. Speed itself now asks 50 * 2 = 100.
  EXPECT_EQ(gm.coinCount, 10);
  EXPECT_EQ(f.component<Text>("coinText").text, "10");
  EXPECT_FALSE(f.object("UpgradeSize").activeSelf());
  EXPECT_TRUE(f.object("SizeAdsBtn").activeSelf());
  EXPECT_FALSE(f.object("UpgradeAtkSpeed").activeSelf());
  EXPECT_EQ(f.component<Text>("SpeedLV").text, "LV2");
  EXPECT_EQ(f.component<Text>("priceTextSpeed").text, "100");
  // Coins gained later in the same scene do not bring a hidden button back.
  gm.coinCount = 1000;
  gm.checkSize();
  EXPECT_FALSE(f.object("UpgradeSize").activeSelf());
}

}  // namespace
}  // namespace bf
