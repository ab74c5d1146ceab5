/*
 * Pays out the wheel's sectors and takes the two skins offered on the wheel's bar, checking what
 * is stored, worn and shown after each. Sectors 1, 3, 5 and 7 pay coins, while 2, 4 and 6 pay a
 * skin or pet once and coins from then on, with a stored flag per sector deciding which. The bar's
 * offers are separate: taking one also stores it as the worn skin, and taking the second replaces
 * both after a short delay. Payments and new draws take game time, so the tests run the world
 * before reading results.
 */
#include <gtest/gtest.h>

#include <set>

#include "actors/pet_follow.h"
#include "base/tags.h"
#include "economy/skin_offer.h"
#include "flow/game_manager.h"
#include "platform/ui.h"
#include "support/game_fixture.h"

namespace bf {
namespace {

using test::GameFixture;

// Reads the stored balance instead of the controller's field, so a payment that was not saved
// fails the test.
int coins(GameFixture& f) { return f.prefs().getInt("coin", 0); }

TEST(WheelPrizes, CoinSectorsPayTheirAmountEveryTime) {
  struct Case {
    int sector, coins;
  };
  const Case cases[] = {{1, 200}, {3, 400}, {5, 600}, {7, 1200}};
  for (const Case& c : cases) {
    GameFixture f;
    GameManager& gm = f.startLevel();
    // Two spins on one fixture show that a coin sector is not used up: sector 1 leaves 200 and
    // then 400.
    for (int time = 1; time <= 2; ++time) {
      gm.RewardPlayerSpin(c.sector);
      f.world->runFor(1.5);
      EXPECT_EQ(coins(f), c.coins * time) << "sector " << c.sector << ", spin " << time;
    }
    EXPECT_FALSE(f.object("OtherRewardPanel").activeSelf()) << "sector " << c.sector;
  }
}

// The one-time skins: unlocked and worn at once, the flag stored, the sector's
// coin artwork shown; "playerIndex" is not written. Won again: coins only.
TEST(WheelPrizes, SkinSectorsPayTheirSkinOnceAndThenCoins) {
  struct Case {
    int sector, skin;
    const char* flag;
    const char *before, *after;
    int coins;
  };
  const Case cases[] = {{2, 19, "s2", "Spins21", "Spins22", 300}, {6, 14, "s6", "Spins61", "Spins62", 800}};
  for (const Case& c : cases) {
    SCOPED_TRACE("sector " + std::to_string(c.sector));
    GameFixture f;
    GameManager& gm = f.startLevel();
    GameObject* oldPlayer = f.world->findWithTag(tags::player);
    ASSERT_NE(oldPlayer, nullptr);
    EXPECT_TRUE(f.object(c.before).activeSelf());
    EXPECT_FALSE(f.object(c.after).activeSelf());
    gm.RewardPlayerSpin(c.sector);
    f.world->runFrames(2);
    EXPECT_EQ(f.prefs().getInt(std::to_string(c.skin), 0), 1);
    EXPECT_EQ(f.prefs().getInt(c.flag, 0), 1);
    EXPECT_EQ(gm.playerIndex, c.skin);
    EXPECT_FALSE(f.prefs().hasKey("playerIndex"));
    EXPECT_TRUE(f.object("OtherRewardPanel").activeSelf());
    EXPECT_EQ(f.component<Image>("OtherBigRewardSkinsImageIndex").picture.id, "RewardSkins" + std::to_string(c.skin));
    EXPECT_FALSE(f.object(c.before).activeSelf());
    EXPECT_TRUE(f.object(c.after).activeSelf());
    GameObject* newPlayer = f.world->findWithTag(tags::player);
    EXPECT_NE(newPlayer, nullptr);
    EXPECT_NE(newPlayer, oldPlayer) << "the character was replaced";
    EXPECT_EQ(coins(f), 0);

    // The panel is closed by hand, because otherwise it would still be open from the first win and
    // the last check below could not tell whether the second one opened it.
    f.object("OtherRewardPanel").setActive(false);
    gm.RewardPlayerSpin(c.sector);
    f.world->runFor(1.5);
    EXPECT_EQ(coins(f), c.coins);
    EXPECT_FALSE(f.object("OtherRewardPanel").activeSelf());
  }
}

TEST(WheelPrizes, ThePetSectorPaysPetOneOnceAndThen1000Coins) {
  GameFixture f;
  GameManager& gm = f.startLevel();
  PetFollow& pets = f.component<PetFollow>("petFollowerObject");
  EXPECT_EQ(pets.PetObject.get(), nullptr);
  gm.RewardPlayerSpin(4);
  f.world->runFrames(2);
  EXPECT_EQ(f.prefs().getInt("p1", 0), 1);
  EXPECT_EQ(f.prefs().getInt("s4", 0), 1);
  // The same pet goes by two numbers: it is unlocked as p1 and pictured as PetSkins1, but worn as
  // index 2.
  EXPECT_EQ(gm.PetIndex, 2);
  EXPECT_FALSE(f.prefs().hasKey("petIndex"));
  EXPECT_NE(pets.PetObject.get(), nullptr) << "the pet is in the arena";
  EXPECT_EQ(f.component<Image>("OtherBigRewardSkinsImageIndex").picture.id, "PetSkins1");
  EXPECT_TRUE(f.object("OtherRewardPanel").activeSelf());
  EXPECT_FALSE(f.object("Spins41").activeSelf());
  EXPECT_TRUE(f.object("Spins42").activeSelf());
  gm.RewardPlayerSpin(4);
  f.world->runFor(1.5);
  EXPECT_EQ(coins(f), 1000);
}

TEST(WheelPrizes, APrizeWonOnAnEarlierLaunchStaysWon) {
  GameFixture f;
  // Only the sector's flag is set, not the unlock of skin 19. The sector pays coins all the same,
  // so the flag decides and not the skin's own state.
  f.prefs().setInt("s2", 1);
  GameManager& gm = f.startLevel();
  EXPECT_FALSE(f.object("Spins21").activeSelf());
  EXPECT_TRUE(f.object("Spins22").activeSelf());
  gm.RewardPlayerSpin(2);
  f.world->runFor(1.5);
  EXPECT_EQ(coins(f), 300);
  EXPECT_EQ(f.prefs().getInt("19", 0), 0);
}

TEST(WheelPrizes, ASectorTheWheelDoesNotHavePaysNothing) {
  // The sectors run from 1 to 7; 0 and 8 are the nearest numbers outside, and -1 covers negative
  // input.
  for (int sector : {0, 8, -1}) {
    GameFixture f;
    GameManager& gm = f.startLevel();
    gm.RewardPlayerSpin(sector);
    f.world->runFor(1.5);
    EXPECT_EQ(coins(f), 0) << sector;
  }
}

TEST(WheelBarSkins, TheFirstOfferIsTakenWithoutAVideoAndStaysOffered) {
  GameFixture f;
  f.prefs().setInt("SpinSkinsIndex", 7);
  GameManager& gm = f.startLevel();
  gm.getSkinAfterSpin();
  f.world->runFor(0.5);
  // Unlike a wheel prize, a skin taken from the bar is written to playerIndex and so is still worn
  // on the next load.
  EXPECT_EQ(f.prefs().getInt("playerIndex", 0), 7);
  EXPECT_EQ(f.prefs().getInt("7", 0), 1);
  EXPECT_EQ(gm.playerIndex, 7);
  EXPECT_EQ(gm.SpinSkinsIndex, 7);
  EXPECT_EQ(f.prefs().getInt("SpinSkinsIndex", 0), 7);
}

// Taking the second offer draws both anew, 0.1 s later: they differ from each
// other, from what they were, from the reserved skins and from every skin
// unlocked, the ones unlocked in this scene too.
TEST(WheelBarSkins, TakingTheSecondOfferDrawsTwoNewOnes) {
  // The fixed seed makes the random draws the same on each run.
  GameFixture f(false, 11);
  f.prefs().setInt("SpinSkinsIndex", 7);
  f.prefs().setInt("SpinSkinsIndex2", 11);
  // Skins 3 and 12 are unlocked before set-up and 7 during play. The draws have to leave out both
  // kinds.
  f.prefs().setInt("3", 1);
  f.prefs().setInt("12", 1);
  GameManager& gm = f.startLevel();
  gm.getSkinAfterSpin();  // 7, unlocked after the set-up's list was made
  // Each round unlocks one more skin, so the choice shrinks while the rules for a draw stay the
  // same.
  for (int round = 0; round < 8; ++round) {
    const int first = gm.SpinSkinsIndex, second = gm.SpinSkinsIndex2;
    gm.getSkinAfterSpin2();
    gm.getSkinAfterSpin2();  // a second tap before the re-draws: one re-draw
    f.world->runFor(0.05);
    EXPECT_EQ(gm.SpinSkinsIndex, first) << "not before 0.1 s";
    // Together the two waits make 0.15 s, past the 0.1 s delay.
    f.world->runFor(0.1);
    const int a = gm.SpinSkinsIndex, b = gm.SpinSkinsIndex2;
    SCOPED_TRACE("round " + std::to_string(round) + ": " + std::to_string(a) + ", " + std::to_string(b));
    // tempLRSI holds the offer that the last draw replaced. Had the second tap caused a draw of
    // its own, it would hold the result of the first draw instead of the old offer.
    EXPECT_EQ(gm.tempLRSI, second) << "drawn once each";
    EXPECT_NE(a, b);
    EXPECT_NE(a, first);
    EXPECT_NE(b, second);
    for (int n : {a, b}) {
      EXPECT_GE(n, 1);
      EXPECT_LE(n, 31);
      for (int reserved : skin_offer::kReserved) EXPECT_NE(n, reserved);
      EXPECT_EQ(f.prefs().getInt(std::to_string(n), 0), 0) << n << " is unlocked";
    }
    // The new offers must be stored as well as shown, or the next load would bring the old pair
    // back.
    EXPECT_EQ(f.prefs().getInt("SpinSkinsIndex", 0), a);
    EXPECT_EQ(f.prefs().getInt("SpinSkinsIndex2", 0), b);
    EXPECT_EQ(f.component<Image>("SpinSkinsImageIndex").picture.id, "RewardSkins" + std::to_string(a));
    EXPECT_EQ(f.component<Image>("BigSpinSkinsImageIndex").picture.id, "RewardSkins" + std::to_string(a));
    EXPECT_EQ(f.component<Image>("SpinSkinsImageIndex2").picture.id, "RewardSkins" + std::to_string(b));
    EXPECT_EQ(f.component<Image>("BigSpinSkinsImageIndex2").picture.id, "RewardSkins" + std::to_string(b));
    EXPECT_EQ(f.prefs().getInt(std::to_string(second), 0), 1) << "the taken skin is unlocked";
    EXPECT_EQ(f.prefs().getInt("playerIndex", 0), second);
  }
}

}  // namespace
}  // namespace bf
