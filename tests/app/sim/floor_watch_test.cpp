// The simulator's watch for fighters off the floor: who counts (the player and
// living opponents), where the floor's edges are, and what is reported.
#include "app/sim/floor_watch.h"

#include <gtest/gtest.h>

#include "platform/math.h"
#include "platform/physics.h"
#include "platform/world.h"
#include "support/test_world.h"

namespace bf::sim {
namespace {

// A floor 20 by 26 whose top is at y = 0, under a level root away from the
// origin and turned a quarter about y: in the world it runs 26 along x, 20 along z.
struct Level {
  std::unique_ptr<World> w = test::makeWorld();
  Level() {
    GameObject& root = w->createObject("Level4");
    root.transform().setPosition({100, 0, -50});
    root.transform().setRotation(math::euler(0, 90, 0));
    GameObject& floor = w->createObject("Floor", &root);
    floor.transform().setLocalPosition({0, -0.5f, 0});
    floor.addComponent<BoxCollider>(Vec3{20, 1, 26});
  }
};

bot::BotView viewWith(Vec2 player, std::vector<bot::SeenFighter> opponents) {
  bot::BotView v;
  v.screen = bot::Screen::Play;
  v.hasPlayer = true;
  v.player.position = player;
  v.opponents = std::move(opponents);
  return v;
}

TEST(FloorWatch, CountsFramesInWhichALivingFighterIsOffTheFloor) {
  Level level;
  FloorWatch watch(*level.w);
  const Vec2 inside{100 + 12.5f, -50 - 9.5f};  // near a corner, on the floor
  watch.check(viewWith(inside, {{{100, -50}, 1, true}, {{300, 0}, 1, false}}), 4);
  EXPECT_EQ(watch.framesOff(), 0) << "a fallen opponent off the floor does not count";
  EXPECT_TRUE(watch.firstOff().empty());

  // Past the short side, which the turn put along z.
  watch.check(viewWith(inside, {{{100, -50 + 10.5f}, 1, true}, {{100, -50}, 1, true}}), 4);
  EXPECT_EQ(watch.framesOff(), 1);
  EXPECT_NE(watch.firstOff().find("level 4"), std::string::npos) << watch.firstOff();
  EXPECT_NE(watch.firstOff().find("opponent 0 at (100.00, -39.50)"), std::string::npos) << watch.firstOff();

  // The player and an opponent off it in one frame: one frame more, the first report kept.
  const std::string first = watch.firstOff();
  watch.check(viewWith({100 + 13.5f, -50}, {{{100, -50 - 11}, 1, true}}), 5);
  EXPECT_EQ(watch.framesOff(), 2);
  EXPECT_EQ(watch.firstOff(), first);
  watch.check(viewWith(inside, {}), 5);
  EXPECT_EQ(watch.framesOff(), 2);
}

TEST(FloorWatch, FindsTheFloorOfEachLevelAndWaitsWhileThereIsNone) {
  auto w = test::makeWorld();
  FloorWatch watch(*w);
  watch.check(viewWith({1000, 1000}, {}), 1);
  EXPECT_EQ(watch.framesOff(), 0) << "no level, nothing to be off";
  GameObject& floor = w->createObject("Floor");
  floor.addComponent<BoxCollider>(Vec3{10, 1, 10});
  watch.check(viewWith({1000, 1000}, {}), 1);
  EXPECT_EQ(watch.framesOff(), 1) << "found once the level is built";
  EXPECT_NE(watch.firstOff().find("the player"), std::string::npos) << watch.firstOff();
}

}  // namespace
}  // namespace bf::sim
