// moveAndSlide: kinematic walkers never pass through walls or each other, stop
// a skin short, slide along what they meet and push out of overlaps.
#include <gtest/gtest.h>

#include <cmath>

#include "host/physics/physics_test_support.h"
#include "platform/physics.h"
#include "platform/world.h"

namespace bf::test {
namespace {

constexpr int kWall = 0;
constexpr int kWalker = 1;
constexpr float kSkin = 0.001f;

// A fighter-like walker: a vertical capsule of radius 0.5, 2 m tall.
RigidBody& makeWalker(World& w, Vec3 pos, const char* name = "Walker") {
  GameObject& g = w.createObject(name);
  g.transform().setPosition(pos);
  g.addComponent<CapsuleCollider>(0.5f, 2.0f).setLayer(kWalker);
  auto& rb = g.addComponent<RigidBody>();
  rb.setKinematic(true);
  return rb;
}

void makeWall(World& w, Vec3 center, Vec3 size) {
  GameObject& g = w.createObject("Wall");
  g.transform().setPosition(center);
  g.addComponent<BoxCollider>(size).setLayer(kWall);
}

// A wall whose near face is the plane x = 5, and a walker standing at the origin.
struct WallScene {
  std::unique_ptr<World> w = makeWorld();
  RigidBody* rb;
  WallScene(float thickness = 1.0f) {
    makeWall(*w, {5 + thickness / 2, 1, 0}, {thickness, 2, 20});
    rb = &makeWalker(*w, {0, 1.01f, 0});
    w->runFrame();  // the walker and the wall go through a step
  }
  Vec3 pos() const { return rb->transform().position(); }
};

struct WallCase {
  const char* name;
  Vec3 motion;        // one call
  float wallThickness;
  float expectZ;      // where the slide along the wall ends
};

class SlideIntoWall : public ::testing::TestWithParam<WallCase> {};

TEST_P(SlideIntoWall, StopsASkinShortAndKeepsTheMotionAlongTheWall) {
  WallScene s(GetParam().wallThickness);
  SlideResult r = s.rb->moveAndSlide(GetParam().motion);
  EXPECT_NEAR(s.pos().x, 5 - 0.5f - kSkin, 2e-4f) << "stops a skin short of the face";
  EXPECT_NEAR(s.pos().z, GetParam().expectZ, 2e-3f);
  EXPECT_NEAR(s.pos().y, 1.01f, 1e-5f) << "a horizontal move stays level";
  EXPECT_EQ(r.hitLayers, layerBit(kWall));
  EXPECT_GE(r.contacts, 1);
  EXPECT_LT(glm::distance(r.moved, s.pos() - Vec3(0, 1.01f, 0)), 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SlideIntoWall,
    ::testing::Values(WallCase{"head_on", {8, 0, 0}, 1.0f, 0},
                      // Far beyond a thin wall in one call: no tunnelling.
                      WallCase{"thin_wall_long_move", {50, 0, 0}, 0.05f, 0},
                      // 6 m in x reaches the wall after 4.499; the 3 m along z is kept whole.
                      WallCase{"diagonal_slides_along", {6, 0, 3}, 1.0f, 3.0f}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Slide, ShortOfTheWallMovesFreelyAndHitsNothing) {
  WallScene s;
  SlideResult r = s.rb->moveAndSlide({1, 0, 0.5f});
  EXPECT_EQ(s.pos(), Vec3(1, 1.01f, 0.5f));
  EXPECT_EQ(r.hitLayers, 0u);
  EXPECT_EQ(r.contacts, 0);
}

TEST(Slide, RepeatedStepsAlongAWallNeitherStickNorSinkIn) {
  WallScene s;
  for (int i = 0; i < 120; ++i) {
    s.rb->moveAndSlide(Vec3(4, 0, 4) / 60.0f);
    s.w->runFrame();
    ASSERT_LE(s.pos().x, 5 - 0.5f - kSkin + 1e-4f) << "frame " << i;
  }
  // Pressed on the wall for the last 52 frames, walking along it at 4 m/s all the time.
  EXPECT_NEAR(s.pos().z, 8.0f, 1e-2f);
  EXPECT_NE(s.rb->blockedByLayers() & layerBit(kWall), 0u) << "the step reports the slide's wall";
}

TEST(Slide, IntoACornerStopsAtBothWalls) {
  auto w = makeWorld();
  makeWall(*w, {5.5f, 1, 0}, {1, 2, 20});
  makeWall(*w, {0, 1, 5.5f}, {20, 2, 1});
  RigidBody& rb = makeWalker(*w, {0, 1.01f, 0});
  w->runFrame();
  SlideResult r = rb.moveAndSlide({10, 0, 10});
  Vec3 p = rb.transform().position();
  EXPECT_NEAR(p.x, 4.5f - kSkin, 2e-4f);
  EXPECT_NEAR(p.z, 4.5f - kSkin, 2e-4f);
  EXPECT_EQ(r.contacts, 2);
}

TEST(Slide, StopsAtAnotherWalkerAndGlancesOffItsSide) {
  auto w = makeWorld();
  RigidBody& a = makeWalker(*w, {0, 1.01f, 0}, "A");
  RigidBody& b = makeWalker(*w, {3, 1.01f, 0}, "B");
  RigidBody& c = makeWalker(*w, {0, 1.01f, 5.6f}, "C");
  makeWalker(*w, {3, 1.01f, 5}, "D");
  w->runFrame();
  SlideResult r = a.moveAndSlide({5, 0, 0});
  EXPECT_NEAR(glm::distance(a.transform().position(), b.transform().position()), 1.0f + kSkin, 2e-4f);
  EXPECT_EQ(r.hitLayers, layerBit(kWalker));
  EXPECT_EQ(b.transform().position(), Vec3(3, 1.01f, 0)) << "the other body is not pushed";

  // Off-centre (0.6 m to the side of D): it rounds D instead of stopping dead.
  c.moveAndSlide({6, 0, 0});
  Vec3 p = c.transform().position();
  float gap = glm::distance(Vec3(p.x, 0, p.z), Vec3(3, 0, 5)) - 1.0f;
  EXPECT_GE(gap, kSkin - 1e-4f) << "never inside D";
  EXPECT_GT(p.x, 2.2f) << "past the point of first touch";
  EXPECT_GT(p.z, 5.6f) << "turned aside";
}

TEST(Slide, PushesOutOfAnOverlapBeforeMoving) {
  auto w = makeWorld();
  makeWalker(*w, {0, 1.01f, 0}, "Standing");
  RigidBody& spawned = makeWalker(*w, {0.4f, 1.01f, 0}, "Spawned");
  w->runFrame();
  spawned.moveAndSlide({0, 0, 0});
  Vec3 p = spawned.transform().position();
  EXPECT_NEAR(p.x, 1.0f + kSkin, 2e-4f) << "out along the line of centres, to a skin apart";
  EXPECT_NEAR(p.z, 0.0f, 1e-5f);
}

// A walker caught inside a tall box standing on the floor (a fighter that grew
// around it): the shortest way out is down, through the floor. One that keeps
// its height stays on the ground, and its moves stay level, whatever it meets.
TEST(Slide, AWalkerThatKeepsItsHeightIsNeverPushedThroughTheFloor) {
  auto w = makeWorld();
  makeWall(*w, {0, -0.5f, 0}, {40, 1, 40});  // the floor, top at y = 0
  makeWall(*w, {0, 10, 0}, {20, 20, 20});    // standing on it, wider than it is tall below the walker's head
  RigidBody& caught = makeWalker(*w, {1, 1.01f, 0}, "Caught");
  RigidBody& free = makeWalker(*w, {-1, 1.01f, 0}, "Free");
  free.setFreezePositionY(false);
  caught.setFreezePositionY(true);
  w->runFrame();
  free.moveAndSlide({0.1f, 0, 0});
  EXPECT_LT(free.transform().position().y, -0.9f) << "without the hold it goes out through the bottom face";
  for (int i = 0; i < 30; ++i) caught.moveAndSlide({0.1f, 0.05f, 0.02f});
  EXPECT_EQ(caught.transform().position().y, 1.01f);
  Vec3 beside = caught.transform().position() + Vec3(30, 0, 0);
  caught.transform().setPosition(beside);
  w->runFrame();
  caught.moveAndSlide({0.5f, 0.3f, 0});
  EXPECT_EQ(caught.transform().position(), beside + Vec3(0.5f, 0, 0)) << "out in the open it moves across only";
}

TEST(Slide, LayersDecideWhatItMeets) {
  WallScene s;
  s.rb->getComponent<CapsuleCollider>()->setDetectMask(layerBit(kWalker));
  auto& wall = *s.w->find("Wall")->getComponent<BoxCollider>();
  wall.setDetectMask(layerBit(kWall));
  s.w->runFrame();
  s.rb->moveAndSlide({8, 0, 0});
  EXPECT_EQ(s.pos().x, 8.0f) << "neither side detects the other: it walks through";
}

// What happens to the wall between its step and the walker's move.
struct WallChange {
  const char* name;
  void (*change)(World& w, BoxCollider& wall);
  bool walksThrough;
  std::uint32_t walkerMask = kAllLayers;  // what the walker detects, from a step before the change
};

class WallChangedSinceTheStep : public ::testing::TestWithParam<WallChange> {};

TEST_P(WallChangedSinceTheStep, SweepsSeeTheWallAsItIsNow) {
  WallScene s;
  auto& wall = *s.w->find("Wall")->getComponent<BoxCollider>();
  s.rb->getComponent<CapsuleCollider>()->setDetectMask(GetParam().walkerMask);
  s.w->runFrame();
  GetParam().change(*s.w, wall);
  s.rb->moveAndSlide({8, 0, 0});
  if (GetParam().walksThrough) EXPECT_EQ(s.pos().x, 8.0f);
  else EXPECT_NEAR(s.pos().x, 5 - 0.5f - kSkin, 2e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WallChangedSinceTheStep,
    ::testing::Values(
        WallChange{"Untouched", [](World&, BoxCollider&) {}, false},
        WallChange{"Disabled", [](World&, BoxCollider& c) { c.setEnabled(false); }, true},
        WallChange{"DisabledAndEnabledAgain",
                   [](World&, BoxCollider& c) {
                     c.setEnabled(false);
                     c.setEnabled(true);
                   },
                   false},
        WallChange{"Hidden", [](World&, BoxCollider& c) { c.gameObject().setActive(false); },
                   true},
        WallChange{"HiddenAndShownAgain",
                   [](World&, BoxCollider& c) {
                     c.gameObject().setActive(false);
                     c.gameObject().setActive(true);
                   },
                   false},
        WallChange{"ColliderDestroyed", [](World& w, BoxCollider& c) { w.destroy(c); }, true},
        WallChange{"ObjectDestroyed", [](World& w, BoxCollider& c) { w.destroy(c.gameObject()); },
                   true},
        WallChange{"MadeATrigger", [](World&, BoxCollider& c) { c.setTrigger(true); }, true},
        // The walker detects no walls: the wall's mask decides.
        WallChange{"MaskNoLongerHoldsTheWalker", [](World&, BoxCollider& c) { c.setDetectMask(layerBit(kWall)); },
                   true, layerBit(kWalker)},
        WallChange{"MovedToALayerTheWalkerDoesNotDetect",
                   [](World&, BoxCollider& c) {
                     c.setDetectMask(layerBit(kWall));
                     c.setLayer(3);
                   },
                   true, layerBit(kWall)}),
    [](const ::testing::TestParamInfo<WallChange>& i) { return std::string(i.param.name); });

TEST(Slide, OnlyKinematicBodiesOfSpheresAndCapsules) {
  auto w = makeWorld();
  RigidBody& dyn = makeWalker(*w, {0, 1.01f, 0});
  dyn.setKinematic(false);
  GameObject& crate = w->createObject("Crate");
  crate.addComponent<BoxCollider>(Vec3(1));
  auto& boxBody = crate.addComponent<RigidBody>();
  boxBody.setKinematic(true);
  w->runFrame();
  EXPECT_THROW(dyn.moveAndSlide({1, 0, 0}), ContentError);
  EXPECT_THROW(boxBody.moveAndSlide({1, 0, 0}), ContentError);
  EXPECT_EQ(crate.transform().position(), Vec3(0));
}

}  // namespace
}  // namespace bf::test
