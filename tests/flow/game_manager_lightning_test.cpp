// The lightning and freeze boosters on a level of the test's own: 3 slimes and
// 6 rivals, after a watched video.
#include <gtest/gtest.h>

#include <set>

#include "../actors/rival_fixture.h"
#include "flow/game_manager.h"
#include "platform/physics.h"
#include "platform/ui_button.h"

namespace bf {
namespace {

std::vector<LayoutRival> sixRivals() {
  std::vector<LayoutRival> r;
  for (int i = 0; i < 6; ++i) r.push_back(test::rivalAt({-25.0f + 10.0f * static_cast<float>(i), 0, 25}));
  return r;
}
std::vector<LayoutMonster> threeSlimes() {
  return {test::monsterAt({-20, 0, -25}), test::monsterAt({0, 0, -25}), test::monsterAt({20, 0, -25})};
}

// The level, launched with the ad services so that the boosters' videos play.
struct BoosterLevel : test::RivalFixture {
  explicit BoosterLevel(std::uint64_t seed) : RivalFixture(sixRivals(), seed, threeSlimes()) {
    launchGame(*world, "GameScene");
    world->runFor(2.0);
  }
  int dead(const std::string& cls) {
    int n = 0;
    for (Component* c : world->componentsOfClass(cls)) {
      if (cls == EnemyMovement::kClassName) n += static_cast<EnemyMovement*>(c)->isThisObjectDie ? 1 : 0;
      else n += static_cast<MonsterMovement*>(c)->isThisObjectDie ? 1 : 0;
    }
    return n;
  }
};

TEST(LightningBooster, EverySlimeDiesAndAboutAThirdOfTheRivalsTheScaleGrowingByThreePlusTwoEach) {
  std::set<int> rivalDeaths;
  for (std::uint64_t seed = 1; seed <= 8; ++seed) {
    BoosterLevel f(seed);
    GameManager& gm = f.gm();
    ASSERT_EQ(f.world->componentsOfClass(MonsterMovement::kClassName).size(), 3u);
    ASSERT_EQ(f.world->componentsOfClass(EnemyMovement::kClassName).size(), 6u);
    const float before = gm.PlayerObject->transform().localScale().x;
    gm.booster3();
    f.world->runFor(3.0);
    EXPECT_EQ(f.dead(MonsterMovement::kClassName), 3) << seed;
    const int rivals = f.dead(EnemyMovement::kClassName);
    rivalDeaths.insert(rivals);
    EXPECT_NEAR(gm.PlayerObject->transform().localScale().x - before, 3.0f + 2.0f * static_cast<float>(rivals), 1e-3f)
        << seed;
  }
  // The draw differs between seeds: not every rival, not always the same number.
  EXPECT_GT(rivalDeaths.size(), 1u);
  EXPECT_EQ(rivalDeaths.count(6), 0u);
}

TEST(FreezeBooster, LocksEveryLivingOpponentForTenSecondsAndKeepsTheListTwelveMore) {
  BoosterLevel f(1);
  GameManager& gm = f.gm();
  gm.booster2();
  for (int i = 0; i < 600 && gm.targets.empty(); ++i) f.world->runFrames(1);
  ASSERT_EQ(gm.targets.size(), 9u);
  for (const ObjectRef& t : gm.targets) {
    EXPECT_TRUE(t->getComponent<RigidBody>()->isKinematic());
  }
  EXPECT_TRUE(f.rival(0).lockedmove);
  EXPECT_TRUE(f.monster(0).lockedmove);
  f.rival(1).DieByPlayer();  // dies while frozen: its colliders go off
  f.world->runFor(10.5);
  EXPECT_FALSE(f.rival(0).lockedmove);
  EXPECT_FALSE(f.body(0).getComponent<RigidBody>()->isKinematic());
  // The corpse stays held where it fell instead of dropping through the floor.
  EXPECT_TRUE(f.body(1).getComponent<RigidBody>()->isKinematic());
  EXPECT_GT(f.body(1).transform().position().y, -0.1f);
  EXPECT_FALSE(f.monster(0).lockedmove);
  EXPECT_EQ(gm.targets.size(), 9u);
  f.world->runFor(12.0);
  EXPECT_TRUE(gm.targets.empty());
}


// Nobody left standing to freeze: the list stays empty, no ice is taken, the
// button is spent all the same, and the routine's waits run out quietly.
TEST(FreezeBooster, WithNoLivingOpponentFreezesNothingAndSpendsTheButton) {
  BoosterLevel f(1);
  GameManager& gm = f.gm();
  for (int i = 0; i < 6; ++i) f.rival(i).DieByPlayer();
  for (int i = 0; i < 3; ++i) f.monster(i).DieByPlayer();
  f.world->runFrames(2);
  const std::size_t takesBefore = f.takes.size();
  gm.booster2();
  for (int i = 0; i < 600 && gm.Booster2->getComponent<Button>()->interactable; ++i) f.world->runFrames(1);
  EXPECT_FALSE(gm.Booster2->getComponent<Button>()->interactable);
  EXPECT_TRUE(gm.targets.empty());
  int ice = 0;
  for (std::size_t i = takesBefore; i < f.takes.size(); ++i) ice += f.takes[i] == "ObjectPoolIcePrison" ? 1 : 0;
  EXPECT_EQ(ice, 0);
  f.world->runFor(23.0);
  EXPECT_TRUE(gm.targets.empty());
  EXPECT_TRUE(f.world->contentErrors().empty());
}

}  // namespace
}  // namespace bf
