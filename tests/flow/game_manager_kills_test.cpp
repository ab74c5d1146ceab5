#include <gtest/gtest.h>

#include <string>

#include "actors/player_movement.h"
#include "base/current_level.h"
#include "base/kill.h"
#include "base/level_rules.h"
#include "flow/game_manager.h"
#include "support/game_fixture.h"

namespace bf {
namespace {

using test::GameFixture;

// A killer's part that takes kill weight, as a monster's or the boss's will.
class WeightTaker final : public Component, public KillWeightHolder {
 public:
  static constexpr const char* kClassName = "WeightTaker";
  void takeKillWeight(int weight) override { taken += weight; }
  int taken = 0;
};

struct KillCase {
  const char* name;
  bool killer;       // someone is credited
  bool takesWeight;  // ... and takes the weight
  float growth;
  bool byPlayer, ofPlayer;
  // What follows, with weight 2 and a growth step of 2.2 on a killer of scale 1.
  float scale;
  int taken;
  int speedAndKillWeightUp;
  int countDown;
  int streak;
  bool lost;
};

class AppliedKill : public ::testing::TestWithParam<KillCase> {};

TEST_P(AppliedKill, GrowsTheKillerPassesTheWeightAndMovesTheLevelOn) {
  const KillCase& c = GetParam();
  GameFixture f;
  GameManager& gm = f.startLevel();
  LevelRules* rules = LevelRules::of(*f.world);
  ASSERT_EQ(rules, static_cast<LevelRules*>(&gm));
  GameObject& killer = f.world->createObject("Killer");
  auto& taker = killer.addComponent<WeightTaker>();
  GameObject& victim = f.world->createObject("Victim");
  auto& stats = f.world->shared<PlayerMovement>();
  const float speed = stats.moveSpeed;
  const int weight = stats.numberKill;
  const int enemies = gm.enemy;

  Kill k;
  k.victim = &victim;
  k.killer = c.killer ? &killer : nullptr;
  k.takesWeight = c.takesWeight ? &taker : nullptr;
  k.weight = 2;
  k.growthPerWeight = Vec3(2.2f);
  k.growth = c.growth;
  k.death = Death::Vertical;
  k.byPlayer = c.byPlayer;
  k.ofPlayer = c.ofPlayer;
  rules->applyKill(k);

  EXPECT_FLOAT_EQ(killer.transform().localScale().x, c.scale);
  EXPECT_EQ(killer.transform().localScale().x, killer.transform().localScale().z) << "every axis alike";
  EXPECT_EQ(taker.taken, c.taken);
  EXPECT_FLOAT_EQ(stats.moveSpeed, speed + static_cast<float>(c.speedAndKillWeightUp));
  EXPECT_EQ(stats.numberKill, weight + c.speedAndKillWeightUp);
  EXPECT_EQ(gm.enemy, enemies - c.countDown);
  EXPECT_EQ(gm.killAtATime, c.streak);
  EXPECT_EQ(gm.isGameEnd, c.lost);
  EXPECT_FALSE(gm.isGameWin);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, AppliedKill,
    ::testing::Values(
        // A rival or a monster kills a rival: x 1.7, the weight passes, only the count falls.
        KillCase{"ByARival", true, true, 1.7f, false, false, 1 + 2.2f * 2 * 1.7f, 2, 0, 1, 0, false},
        // A sword rival among others takes the weight but keeps its size.
        KillCase{"ByARivalAmong", true, true, 0, false, false, 1, 2, 0, 1, 0, false},
        // The player's kill: its growth factor, its speed and weight, the count and the streak.
        KillCase{"ByThePlayer", true, false, 15, true, false, 1 + 2.2f * 2 * 15, 0, 2, 1, 1, false},
        // A booster's strike credits nobody, yet it is the player's kill.
        KillCase{"ByABooster", false, false, 0, true, false, 1, 0, 2, 1, 1, false},
        // A script's death of a rival: the count falls and nothing else.
        KillCase{"Uncredited", false, false, 0, false, false, 1, 0, 0, 1, 0, false},
        // The player's death: its killer grows by the player's weight, the level is lost.
        KillCase{"OfThePlayer", true, false, 1, false, true, 1 + 2.2f * 2, 0, 0, 0, 0, true}),
    [](const auto& i) { return std::string(i.param.name); });

// Actors and services find the level's controller through the world only while
// its scene is loaded: a reload leaves nothing that reads a destroyed one.
TEST(LevelProviders, AnswerWhileTheControllerLivesAndNotAfter) {
  GameFixture f;
  EXPECT_EQ(LevelRules::of(*f.world), nullptr);
  EXPECT_EQ(currentLevel(*f.world), 0);
  f.prefs().setInt("level", 7);
  f.prefs().setInt("levelNext", 8);
  GameManager& gm = f.startLevel();
  EXPECT_EQ(LevelRules::of(*f.world), static_cast<LevelRules*>(&gm));
  EXPECT_EQ(currentLevel(*f.world), gm.level);
  EXPECT_EQ(currentLevel(*f.world), 7);
  gm.level = 12;  // as a win or a script moves it on
  EXPECT_EQ(currentLevel(*f.world), 12);

  // Gone with its object, at once: nothing reads a destroyed controller.
  f.world->destroy(gm.gameObject());
  EXPECT_EQ(LevelRules::of(*f.world), nullptr);
  EXPECT_EQ(currentLevel(*f.world), 0);

  // The next level's controller takes over.
  f.world->loadScene("GameScene");
  f.world->runFrames(2);
  GameManager* next = GameManager::instanceIn(*f.world);
  ASSERT_NE(next, nullptr);
  // A new one (it may sit at the old one's address): it read the stored level
  // afresh, not the destroyed one's 12.
  EXPECT_EQ(next->level, 7);
  EXPECT_EQ(LevelRules::of(*f.world), static_cast<LevelRules*>(next));
  EXPECT_EQ(currentLevel(*f.world), next->level);
}

}  // namespace
}  // namespace bf
