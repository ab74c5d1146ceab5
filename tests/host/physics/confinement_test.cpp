// Confinement: bodies marked confined stay on the arena's floor and inside its
// walls, whatever size they grow to and whatever pushes them (the solver, the
// push-outs of moveAndSlide), and they are met where they were held.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "host/physics/physics_test_support.h"
#include "platform/physics.h"
#include "platform/world.h"

namespace bf::test {
namespace {

constexpr float kHalfX = 10, kHalfZ = 13;  // the floor, 20 by 26, centred on the arena
constexpr float kWallThickness = 10;
constexpr float kBodyHalf = 0.35f;  // of a fighter's body, per unit of scale
constexpr float kBodyHeight = 1.8f;
constexpr float kTolerance = 2e-3f;

// A level's arena: a floor with its top at y = 0, four walls 10 thick whose inner
// faces stand on its edges, and the arena's bounds on the level's root.
struct Arena {
  std::unique_ptr<World> w = makeWorld();
  Trace trace;
  GameObject* root = nullptr;

  explicit Arena(float wallHeight = 6) {
    root = &w->createObject("Level");
    solid("Floor", {0, -0.5f, 0}, {2 * kHalfX, 1, 2 * kHalfZ});
    const float t = kWallThickness, h = wallHeight;
    solid("WallEast", {kHalfX + t / 2, h / 2, 0}, {t, h, 2 * kHalfZ + 2 * t});
    solid("WallWest", {-kHalfX - t / 2, h / 2, 0}, {t, h, 2 * kHalfZ + 2 * t});
    solid("WallNorth", {0, h / 2, kHalfZ + t / 2}, {2 * kHalfX, h, t});
    solid("WallSouth", {0, h / 2, -kHalfZ - t / 2}, {2 * kHalfX, h, t});
    root->addComponent<ArenaBounds>(Vec2{2 * kHalfX, 2 * kHalfZ});
  }
  GameObject& solid(const std::string& name, Vec3 at, Vec3 size) {
    GameObject& g = w->createObject(name, root);
    g.transform().setLocalPosition(at);
    g.addComponent<BoxCollider>(size);
    return g;
  }
  // Walks by velocity, a box standing on the floor, as a rival does.
  RigidBody& rover(const std::string& name, Vec3 at, float scale, bool confined = true) {
    GameObject& g = w->createObject(name);
    g.transform().setPosition(at);
    g.transform().setLocalScale(Vec3(scale));
    auto& box = g.addComponent<BoxCollider>(Vec3{2 * kBodyHalf, kBodyHeight, 2 * kBodyHalf});
    box.setCenter({0, kBodyHeight / 2, 0});
    auto& rb = g.addComponent<RigidBody>();
    rb.setFreezeRotation(true);
    rb.setFreezePositionY(true);
    rb.setConfined(confined);
    return rb;
  }
  // Walks by moveAndSlide, a capsule standing on the floor, as the player does.
  RigidBody& walker(const std::string& name, Vec3 at, float scale) {
    GameObject& g = w->createObject(name);
    g.transform().setPosition(at);
    g.transform().setLocalScale(Vec3(scale));
    g.addComponent<CapsuleCollider>(kBodyHalf, kBodyHeight).setCenter({0, kBodyHeight / 2, 0});
    auto& rb = g.addComponent<RigidBody>();
    rb.setKinematic(true);
    rb.setFreezeRotation(true);
    rb.setFreezePositionY(true);
    rb.setConfined(true);
    return rb;
  }
};

// Where a fighter of that build stands, and whether all of it is inside the
// walls (or, wider than the floor, centred on it).
::testing::AssertionResult contained(const RigidBody& rb) {
  const Vec3 p = rb.transform().position();
  const float half = kBodyHalf * rb.transform().localScale().x;
  auto fits = [&](float at, float room, const char* axis) -> std::string {
    if (std::abs(at) > room) return std::string("centre off the floor along ") + axis;
    if (2 * half >= 2 * room) return std::abs(at) <= kTolerance ? "" : std::string("too wide, yet not centred along ") + axis;
    return std::abs(at) + half <= room + kTolerance ? "" : std::string("body in a wall along ") + axis;
  };
  std::string why = fits(p.x, kHalfX, "x");
  if (why.empty()) why = fits(p.z, kHalfZ, "z");
  if (why.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << rb.gameObject().name() << " at (" << p.x << ", " << p.z << "), half width "
                                       << half << ": " << why;
}

// Runs frames, each with `each` before it, and checks after every one.
template <class Each>
void runChecked(Arena& a, int frames, std::initializer_list<RigidBody*> bodies, Each each) {
  for (int i = 0; i < frames; ++i) {
    each(i);
    a.w->runFrame();
    for (RigidBody* rb : bodies) ASSERT_TRUE(contained(*rb)) << "after frame " << i;
  }
}

// Kills grow a fighter where it stands: next to a wall the growth goes into the
// wall, and past the wall's depth the solver's shortest way out can be outward.
struct Growth {
  const char* name;
  Vec3 at;
  float scale;
  Vec3 velocity;  // walked while grown
};

class GrownAcrossAWall : public ::testing::TestWithParam<Growth> {};

TEST_P(GrownAcrossAWall, EndsOnTheFloorInsideTheWalls) {
  const Growth& g = GetParam();
  Arena a;
  RigidBody& rb = a.rover("Grown", g.at, 1);
  a.w->runFrame();
  rb.transform().setLocalScale(Vec3(g.scale));
  runChecked(a, 120, {&rb}, [&](int) { rb.setVelocity(g.velocity); });
  // Against a wall it stands at that wall's face.
  const Vec3 p = rb.transform().position();
  const float half = kBodyHalf * g.scale;
  if (g.velocity.x > 0 && half < kHalfX) {
    EXPECT_NEAR(p.x + half, kHalfX, 0.05f);
  }
  if (g.velocity.z < 0 && half < kHalfZ) {
    EXPECT_NEAR(p.z - half, -kHalfZ, 0.05f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, GrownAcrossAWall,
    ::testing::Values(Growth{"IntoTheEastWall", {9, 0, 0}, 20, {3, 0, 0}},
                      Growth{"NearlyThroughTheWall", {9.5f, 0, 2}, 27, {2, 0, 0}},
                      Growth{"IntoACorner", {9, 0, -12}, 24, {2, 0, -2}},
                      Growth{"StandingStill", {-9.6f, 0, 12.6f}, 30, {0, 0, 0}}),
    [](const ::testing::TestParamInfo<Growth>& i) { return std::string(i.param.name); });

TEST(Confinement, ABodyWiderThanTheArenaStaysOnItsMiddleLine) {
  Arena a;
  RigidBody& rb = a.rover("Giant", {6, 0, 8}, 1);
  a.w->runFrame();
  rb.transform().setLocalScale(Vec3(2 * kHalfX / (2 * kBodyHalf) + 5));  // wider than the floor, not as long
  runChecked(a, 90, {&rb}, [&](int i) { rb.setVelocity({i % 2 ? 4.0f : -4.0f, 0, 1}); });
  EXPECT_NEAR(rb.transform().position().x, 0, kTolerance);
  // Wider than it is long too: centred both ways, and it keeps its height.
  rb.transform().setLocalScale(Vec3(2 * kHalfZ / (2 * kBodyHalf) + 5));
  runChecked(a, 30, {&rb}, [&](int) { rb.setVelocity({3, 0, 3}); });
  EXPECT_NEAR(rb.transform().position().z, 0, kTolerance);
  EXPECT_EQ(rb.transform().position().y, 0.0f);
}

// A grown rival over a small one at the wall: the solver shoves the small one
// out of it, toward and into the wall.
TEST(Confinement, ABodyShovedByTheSolverAgainstTheWallStaysInside) {
  for (float wallHeight : {6.0f, 60.0f}) {
    Arena a(wallHeight);
    RigidBody& small = a.rover("Small", {9.5f, 0, 0}, 1);
    RigidBody& big = a.rover("Big", {5, 0, 0}, 1);
    a.w->runFrame();
    big.transform().setLocalScale(Vec3(16));  // half width 5.6: over the small one, to the wall
    runChecked(a, 120, {&small, &big}, [&](int) {
      big.setVelocity({6, 0, 0});
      small.setVelocity({0, 0, 0});
    });
  }
}

// A body free to turn, its box off its centre, spun against the wall: the
// solver turns the box too, and that is what is held inside.
TEST(Confinement, ABodyThatTurnsIsHeldByWhereItsShapeTurnedTo) {
  Arena a;
  GameObject& g = a.w->createObject("Spinner");
  g.transform().setPosition({8, 1, 0});
  const Vec3 size{4, 1, 1}, offset{1.5f, 0, 0};
  g.addComponent<BoxCollider>(size).setCenter(offset);
  auto& rb = g.addComponent<RigidBody>();
  rb.setUseGravity(false);
  rb.setFreezePositionY(true);
  rb.setConfined(true);
  for (int i = 0; i < 90; ++i) {
    rb.setVelocity({4, 0, 0});
    rb.setAngularVelocity({0, 3, 0});
    a.w->runFrame();
    const Quat q = g.transform().rotation();
    const Vec3 center = g.transform().position() + q * offset;
    const glm::mat3 axes = glm::mat3_cast(q);
    const float reach = std::abs(axes[0].x) * size.x / 2 + std::abs(axes[1].x) * size.y / 2 + std::abs(axes[2].x) * size.z / 2;
    ASSERT_LE(center.x + reach, kHalfX + kTolerance) << "frame " << i;
  }
  EXPECT_GT(std::abs(glm::angle(g.transform().rotation())), 0.1f) << "it did turn";
}

// The player walked into a corner with a rival grown over it: moveAndSlide's
// push-outs shove it out of the rival's box the shortest way, into the walls.
TEST(Confinement, AWalkerPushedIntoACornerStaysInside) {
  Arena a;
  RigidBody& player = a.walker("Player", {7, 0, -10}, 2);
  RigidBody& rival = a.rover("Rival", {4, 0, -7}, 1);
  rival.setKinematic(true);
  a.w->runFrame();
  rival.transform().setLocalScale(Vec3(14));  // half width 4.9: the player inside it, near its corner
  a.w->runFrame();
  for (int i = 0; i < 60; ++i) {
    const SlideResult r = player.moveAndSlide({0.2f, 0, -0.2f});
    ASSERT_TRUE(contained(player)) << "after move " << i << ", moved (" << r.moved.x << ", " << r.moved.z << ")";
    a.w->runFrame();
    ASSERT_TRUE(contained(player)) << "after frame " << i;
  }
  const Vec3 p = player.transform().position();
  EXPECT_NEAR(p.x, kHalfX - kBodyHalf * 2, 0.01f) << "in the corner, against both walls";
  EXPECT_NEAR(p.z, -kHalfZ + kBodyHalf * 2, 0.01f);
  // Grown wider than the floor while walking: on the middle line at once.
  player.transform().setLocalScale(Vec3(40));
  player.moveAndSlide({0.1f, 0, 0});
  EXPECT_TRUE(contained(player));
  EXPECT_NEAR(player.transform().position().x, 0, kTolerance);
}

TEST(Confinement, AMoveByGameCodeIsHeldAtTheNextStepAndOnlyConfinedBodiesAreHeld) {
  Arena a;
  RigidBody& held = a.rover("Held", {0, 0, 0}, 1);
  RigidBody& loose = a.rover("Loose", {0, 0, 4}, 1, false);
  RigidBody& walker = a.walker("Walker", {0, 0, -4}, 1);
  a.w->runFrame();
  held.transform().setPosition({30, 0, 0});
  loose.transform().setPosition({30, 0, 4});
  walker.transform().setPosition({-2, 0, -40});
  a.w->runFrame();
  EXPECT_NEAR(held.transform().position().x, kHalfX - kBodyHalf, kTolerance);
  EXPECT_NEAR(walker.transform().position().z, -kHalfZ + kBodyHalf, kTolerance);
  EXPECT_EQ(walker.transform().position().x, -2.0f) << "moved only across the edge it passed";
  EXPECT_EQ(loose.transform().position(), Vec3(30, 0, 4)) << "a body not marked confined goes where it is put";
}

TEST(Confinement, TheArenaFollowsItsObjectAndTheLastActiveOneHolds) {
  Arena a;
  RigidBody& rb = a.rover("Rover", {0, 0, 0}, 1);
  a.w->runFrame();
  // Moved and turned a quarter about y: its x side now runs along the world's z.
  a.root->transform().setPosition({100, 0, 0});
  a.root->transform().setRotation(math::euler(0, 90, 0));
  a.w->runFrame();
  Vec3 p = rb.transform().position();
  EXPECT_NEAR(p.x, 100 - (kHalfZ - kBodyHalf), kTolerance) << "held along its turned sides: its short one now runs along x";
  EXPECT_NEAR(p.z, 0, kTolerance);
  // A second arena made later holds the body while it is active; with it off, the first again.
  GameObject& other = a.w->createObject("Other");
  other.transform().setPosition({0, 0, 50});
  auto& second = other.addComponent<ArenaBounds>(Vec2{4, 4});
  a.w->runFrame();
  p = rb.transform().position();
  EXPECT_NEAR(p.x, 2 - kBodyHalf, kTolerance);
  EXPECT_NEAR(p.z, 50 - 2 + kBodyHalf, kTolerance);
  second.setEnabled(false);
  a.w->runFrame();
  EXPECT_NEAR(rb.transform().position().x, 100 - (kHalfZ - kBodyHalf), kTolerance);
  // With no arena at all nothing is held.
  a.w->destroy(*a.root);
  a.w->destroy(other);
  a.w->runFrame();
  rb.transform().setPosition({500, 0, 500});
  a.w->runFrame();
  EXPECT_EQ(rb.transform().position(), Vec3(500, 0, 500));
}

// A confined body is met where it was held, in the step that held it: a
// trigger on the floor by the wall hears it, one out past the wall does not.
TEST(Confinement, TriggersMeetTheBodyWhereItWasHeld) {
  for (bool dynamic : {false, true}) {
    Arena a;
    Trace heard;
    makeSphere(*a.w, heard, "ByTheWall", {kHalfX - 1, 1, 0}, 0.5f, true);
    makeSphere(*a.w, heard, "OutPastTheWall", {kHalfX + 25, 1, 0}, 0.5f, true);
    RigidBody& rb = a.rover("Rover", {0, 0, 0}, 1);
    rb.setKinematic(!dynamic);
    a.w->runFrame();
    rb.transform().setPosition({kHalfX + 25, 0, 0});
    rb.transform().setLocalScale(Vec3(4));
    if (dynamic) rb.setVelocity({50, 0, 0});
    a.w->runFrame();
    EXPECT_TRUE(contained(rb));
    EXPECT_EQ(heard, Trace{"ByTheWall<Rover"}) << (dynamic ? "dynamic" : "kinematic");
  }
}

}  // namespace
}  // namespace bf::test
