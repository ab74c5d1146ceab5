/*
 * Tests how a level's controller grants, spends and shows coins, and the burst it makes at a
 * picked-up coin. Two numbers are followed side by side: the stored "coin" preference, which is
 * what the player owns, and gm.coinCount, which may lag behind while the screen counts up. Tests
 * that need a starting balance write it before startLevel, then call the controller, step the
 * world's frames and compare. The burst tests follow one object from its creation to its end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <string>

#include "host/services/recording_haptics.h"
#include "flow/game_manager.h"
#include "platform/audio.h"
#include "platform/haptics.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "support/alloc_counter.h"
#include "support/game_fixture.h"

namespace bf {
namespace {

using test::GameFixture;

// What the coin side of a level has played and felt since the scene started.
struct Feedback {
  long coinSteps = 0;   // CoinPlus clips
  long rewards = 0;     // RewardSFX clips
  long light = 0, medium = 0;
};

// Adds up the whole recordings, so a single result also holds what the level's start played. Tests
// take one before the grant and one after, and compare the difference.
Feedback feedback(GameFixture& f) {
  Feedback out;
  for (const SoundPlay& p : Audio::of(*f.world).record()) {
    if (p.kind != SoundPlay::Kind::OneShot) continue;
    if (p.clip == "CoinPlus") ++out.coinSteps;
    if (p.clip == "RewardSFX") ++out.rewards;
  }
  // The cast is to a reference, so it throws std::bad_cast if the world's haptics are not the
  // recording ones, rather than giving empty counts.
  for (HapticImpact i : dynamic_cast<RecordingHaptics&>(Haptics::of(*f.world)).impacts()) {
    if (i == HapticImpact::Light) ++out.light;
    if (i == HapticImpact::Medium) ++out.medium;
  }
  return out;
}

// A key that was never written reads as 0, the same as a stored 0.
int stored(GameFixture& f, const char* key) { return f.prefs().getInt(key, 0); }

// Preferences and coinCount are checked before any frame runs, so all of them must change inside
// the call itself. Only the label gets a frame to catch up. Even a grant of 0 gives its click.
TEST(CoinGrants, InstantGrantsStoreEarnAndTickOnce) {
  struct Case {
    const char* what;
    int amount;
    // A plain function pointer is enough because the lambdas capture nothing.
    void (*grant)(GameManager&);
  };
  const Case cases[] = {
      {"a pickup", 10, [](GameManager& gm) { gm.PickUpCoin(); }},
      {"a control's grant", 70, [](GameManager& gm) { gm.CollectCoin(70); }},
      {"a grant of nothing", 0, [](GameManager& gm) { gm.CollectCoin(0); }},
  };
  for (const Case& c : cases) {
    GameFixture f;
    // Written before startLevel so that the controller starts from this balance: 30 and a grant of
    // 70 must give 100.
    f.prefs().setInt("coin", 30);
    f.prefs().setInt("totalEarn", 500);
    GameManager& gm = f.startLevel();
    const Feedback before = feedback(f);
    c.grant(gm);
    EXPECT_EQ(stored(f, "coin"), 30 + c.amount) << c.what;
    EXPECT_EQ(stored(f, "totalEarn"), 500 + c.amount) << c.what;
    EXPECT_EQ(gm.coinCount, 30 + c.amount) << c.what;
    EXPECT_EQ(feedback(f).medium - before.medium, 1) << c.what << ": one click haptic";
    f.world->runFrame();
    EXPECT_EQ(f.component<Text>("coinText").text, std::to_string(30 + c.amount)) << c.what;
  }
}

// Follows one grant through its stages: earned in the call, stored about 0.1 s later, then counted
// up on the screen with one clip and one light impact a step.
TEST(CoinGrants, AnimatedGrantsStoreFirstAndCountUpInSteps) {
  struct Case {
    const char* what;
    int amount;
    void (*grant)(GameManager&);
    // 250 in 25 steps and 1200 in 120 come to 10 coins a step, while 1500 from the shop is 1000
    // and then 500. A grant of 0 takes no step but still plays its reward clip.
    long steps;
  };
  const Case cases[] = {
      {"collectCoin", 250, [](GameManager& gm) { gm.collectCoin(); }, 25},
      {"a wheel prize", 1200, [](GameManager& gm) { gm.CoinRewardSpin(1200); }, 120},
      // The shop's steps are of 1000 and the last one is what is left: no coins shown that are not stored.
      {"a shop grant", 1500, [](GameManager& gm) { gm.CoinRewardShopUI(1500); }, 2},
      {"a shop grant of thousands", 3000, [](GameManager& gm) { gm.CoinRewardShopUI(3000); }, 3},
      {"a grant of nothing", 0, [](GameManager& gm) { gm.CoinRewardSpin(0); }, 0},
  };
  for (const Case& c : cases) {
    GameFixture f;
    f.prefs().setInt("coin", 40);
    GameManager& gm = f.startLevel();
    const Feedback before = feedback(f);
    c.grant(gm);
    EXPECT_EQ(stored(f, "totalEarn"), c.amount) << c.what << ": earned at once";
    EXPECT_EQ(stored(f, "coin"), 40) << c.what << ": stored only after 0.1 s";
    f.world->runFor(0.05);
    EXPECT_EQ(stored(f, "coin"), 40) << c.what;
    // Stops on the first frame that has the new balance, because the check below needs the count
    // still under way. For a grant of 0 the balance stays at 40 and all three frames run.
    for (int i = 0; i < 3 && stored(f, "coin") == 40; ++i) f.world->runFrame();
    EXPECT_EQ(stored(f, "coin"), 40 + c.amount) << c.what;
    // With no step to take, coinCount already equals the final balance, so "less than" could not
    // hold.
    if (c.steps > 1) {
      EXPECT_LT(gm.coinCount, 40 + c.amount) << c.what << ": the screen is still counting";
    }
    // Outlasts the longest row: even at one step a frame, 120 steps take 2 s at 60 frames a
    // second.
    f.world->runFor(2.5);
    const Feedback after = feedback(f);
    EXPECT_EQ(gm.coinCount, 40 + c.amount) << c.what << ": ends on the stored balance";
    EXPECT_EQ(after.coinSteps - before.coinSteps, c.steps) << c.what;
    EXPECT_EQ(after.light - before.light, c.steps) << c.what;
    EXPECT_EQ(after.rewards - before.rewards, 1) << c.what;
    // Checked again after the count: adding the earnings once more on storing would make 500 out
    // of 250.
    EXPECT_EQ(stored(f, "totalEarn"), c.amount) << c.what << ": earned once";
  }
}

TEST(CoinGrants, NegativeAmountsAreRefusedWithALogLine) {
  GameFixture f;
  f.prefs().setInt("coin", 40);
  GameManager& gm = f.startLevel();
  gm.CollectCoin(-10);
  gm.CoinRewardSpin(-10);
  gm.CoinRewardShopUI(-1000);
  gm.CoinRewardFX(-100);
  // Gives a delayed store time to show up, since the animated grants write the balance later than
  // the call.
  f.world->runFor(1);
  EXPECT_EQ(stored(f, "coin"), 40);
  EXPECT_EQ(stored(f, "totalEarn"), 0);
  EXPECT_EQ(gm.coinCount, 40);
  const auto& lines = f.world->log().lines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("is refused") != std::string::npos; }),
            4);
}

// A purchase while a grant is still counting up pays from what is owned, and
// nothing is lost or made across a reload.
TEST(CoinGrants, APurchaseDuringACountUpLosesNothingAcrossAReload) {
  struct Case {
    const char* what;
    void (*grant)(GameManager&);
    int amount;
  };
  const Case cases[] = {
      {"collectCoin", [](GameManager& gm) { gm.collectCoin(); }, 250},
      {"a shop grant", [](GameManager& gm) { gm.CoinRewardShopUI(1500); }, 1500},
  };
  for (const Case& c : cases) {
    GameFixture f;
    f.prefs().setInt("coin", 20);
    GameManager& gm = f.startLevel();
    c.grant(gm);
    // Up to the frame that stores the grant: the screen has counted one step.
    for (int i = 0; i < 10 && stored(f, "coin") == 20; ++i) f.world->runFrame();
    // Both conditions must hold for the purchase to fall inside the count-up, so the test stops
    // here if the grant is not stored or the count is already over.
    ASSERT_EQ(stored(f, "coin"), 20 + c.amount) << c.what;
    ASSERT_LT(gm.coinCount, 20 + c.amount) << c.what;
    gm.UpgradeSpeed();  // 50 coins, affordable from what is owned though not yet shown
    EXPECT_EQ(gm.speedLevel, 1) << c.what;
    EXPECT_EQ(stored(f, "coin"), 20 + c.amount - 50) << c.what;
    EXPECT_EQ(stored(f, "totalSpent"), 50) << c.what;
    f.world->runFor(2);
    // The count must take the purchase into account: 20 + 250 - 50 ends on 220, not on the 270 it
    // was heading for.
    EXPECT_EQ(gm.coinCount, 20 + c.amount - 50) << c.what << ": the screen ends on what is owned";
    // The reload brings a new controller, so gm must not be used from here on; f.gm() fetches the
    // current one.
    f.world->loadScene("GameScene");
    f.world->runFrames(2);
    EXPECT_EQ(f.gm().coinCount, 20 + c.amount - 50) << c.what << ": the same after a reload";
  }
}

TEST(CoinGrants, APurchaseBeforeTheGrantIsStoredOnlySpendsWhatIsOwned) {
  GameFixture f;
  f.prefs().setInt("coin", 20);
  GameManager& gm = f.startLevel();
  gm.collectCoin();
  gm.UpgradeSpeed();  // the 250 are not stored yet: 20 coins do not buy a 50-coin level
  EXPECT_EQ(gm.speedLevel, 0);
  EXPECT_EQ(stored(f, "coin"), 20);
  f.world->runFor(1);
  // The refused purchase leaves the waiting grant alone: 20 + 250 = 270.
  EXPECT_EQ(gm.coinCount, 270);
}

TEST(CoinGrants, CountUpsRunningTogetherEndOnTheStoredBalance) {
  GameFixture f;
  GameManager& gm = f.startLevel();
  gm.collectCoin();
  // Past the 0.1 s after which the first grant is stored, so the second starts while the first is
  // being counted. In all 250 + 300 + 10 = 560.
  f.world->runFor(0.15);
  gm.CoinRewardSpin(300);
  gm.PickUpCoin();  // a pickup in between is shown at once and stored with the rest
  f.world->runFor(2);
  EXPECT_EQ(stored(f, "coin"), 560);
  EXPECT_EQ(gm.coinCount, 560);
  EXPECT_EQ(stored(f, "totalEarn"), 560);
}

TEST(CoinGrants, TheDeveloperCoinKeyAddsToWhatIsOwned) {
  GameFixture f(true);
  GameManager& gm = f.startLevel();
  gm.collectCoin();
  for (int i = 0; i < 10 && stored(f, "coin") == 0; ++i) f.world->runFrame();
  ASSERT_LT(gm.coinCount, 250);
  Input::of(*f.world).keyPress(Key::Insert);
  f.world->runFrame();
  Input::of(*f.world).keyRelease(Key::Insert);
  // 250 stored + 1000 from the key. Adding to the number on the screen, still below 250 here,
  // would lose coins.
  EXPECT_EQ(stored(f, "coin"), 1250);
  f.world->runFor(1);
  EXPECT_EQ(gm.coinCount, 1250);
}

TEST(CoinBurst, IsMadeAtTheCoinUnderTheControllerAndEndsByItself) {
  GameFixture f;
  GameManager& gm = f.startLevel();
  GameObject& coin = f.world->createObject("Coin");
  coin.transform().setPosition({3, 0.5f, -4});
  gm.CoinEffect(&coin);
  GameObject* burst = f.world->find("cointEffectPrefab");
  ASSERT_NE(burst, nullptr);
  EXPECT_EQ(burst->parent(), &gm.gameObject());
  EXPECT_EQ(burst->transform().position(), (Vec3{3, 0.5f, -4}));
  EXPECT_FALSE(burst->children().empty()) << "the burst has something to show";
  gm.CoinEffect(nullptr);  // no coin: nothing made
  f.world->runFor(1);
  EXPECT_EQ(f.world->find("cointEffectPrefab"), nullptr);
}

TEST(CoinBurst, EachPickupMakesANewOneThatCostsNoAllocationOnceWarm) {
  GameFixture f;
  GameManager& gm = f.startLevel();
  GameObject& coin = f.world->createObject("Coin");
  // The lambda looks 0.1 s to either side of this: the burst must still be there at 0.5 s and be
  // gone at 0.7 s.
  const double shownFor = 0.6;
  // One pickup: a new burst under the controller at the coin, gone after its time.
  auto pickUp = [&](Vec3 at) {
    coin.transform().setPosition(at);
    // Only CoinEffect runs between the two readings, so allocations by the frames or the test's
    // own checks do not count.
    const std::size_t before = test::heapAllocations();
    gm.CoinEffect(&coin);
    const std::size_t made = test::heapAllocations() - before;
    GameObject* burst = f.world->find("cointEffectPrefab");
    // Thrown because ASSERT_NE returns without a value, which a lambda that returns a pair cannot
    // do.
    if (!burst) throw std::runtime_error("no burst was made");
    EXPECT_EQ(burst->parent(), &gm.gameObject());
    EXPECT_EQ(burst->transform().position(), at);
    // The reference turns false once the object is gone, where the raw pointer would dangle. The
    // creation order is read now for the same reason.
    const ObjectRef ref = burst;
    const std::uint64_t order = burst->creationOrder();
    f.world->runFor(shownFor - 0.1);
    EXPECT_TRUE(ref) << "gone before its time";
    f.world->runFor(0.2);
    EXPECT_FALSE(ref) << "still there after its time";
    EXPECT_EQ(f.world->find("cointEffectPrefab"), nullptr);
    return std::pair{made, order};
  };
  std::uint64_t lastOrder = 0;
  for (int i = 0; i < 12; ++i) {
    const auto [made, order] = pickUp({static_cast<float>(i), 0.5f, -4});
    EXPECT_GT(order, lastOrder) << "a new object each time";
    lastOrder = order;
    // The first two pickups may allocate; from the third on, the count must be exactly 0.
    if (i >= 2) {
      EXPECT_EQ(made, 0u) << "pickup " << i;
    }
  }
}

}  // namespace
}  // namespace bf
