// The trapper's trap: its one copy per level, the throw of its parts and their return.
#include <gtest/gtest.h>

#include <array>

#include "actors/shared_effects.h"
#include "actors/trap_collider.h"
#include "actors/trap_control.h"
#include "actors/trapper_pool.h"
#include "platform/physics.h"
#include "platform/math.h"
#include "pool_recorder.h"
#include "support/test_world.h"

namespace bf {
namespace {

// The tests check these as ratios, 120 / 60 = 2 for the powers and 0.5 for the sideways share, so
// the mass of the parts does not matter.
constexpr float kAhead = 120, kSide = 60, kAngle = 0.5f;

// Two trap templates (as for two weapon skins) of three loose parts, and a pool
// of them in a world without a level controller (weapon skin 0).
struct TrapFixture {
  // The order matters: templates are registered first, then listed in the pool, and the frame at
  // the end lets the pool make its copy. Running that frame with an empty list throws, as a test
  // below shows.
  TrapFixture() : world(test::makeWorld()) {
    for (const char* name : {"Trap0", "Trap1"}) {
      world->registerTemplate(name, [this](GameObject& root) {
        auto& control = root.addComponent<TrapControl>();
        control.throwPower1 = kAhead;
        control.throwPower2 = kSide;
        control.anglee = kAngle;
        std::array<ObjectRef*, 3> slots{&control.Child1, &control.Child2, &control.Child3};
        for (ObjectRef* slot : slots) {
          GameObject& part = world->createObject("Part", &root);
          part.addComponent<BoxCollider>(Vec3{0.3f, 0.3f, 0.3f}).setTrigger(true);
          // Without gravity the throw is the one source of speed, so velocities can be compared
          // directly.
          part.addComponent<RigidBody>().setUseGravity(false);
          part.addComponent<TrapCollider>();
          *slot = ObjectRef(&part);
        }
      });
    }
    pool = &world->createObject("TrapperPool").addComponent<TrapperPool>();
    // The position in the list is the weapon skin's number, so skin 0 gets Trap0.
    pool->ListTrapPool = {world->findTemplate("Trap0"), world->findTemplate("Trap1")};
    world->runFrame();
  }
  // Dereferences the pool's copy, so it can be used only after the constructor's frame has made
  // it.
  TrapControl& control() { return *pool->objectToPool3->getComponent<TrapControl>(); }
  static Vec3 velocity(const ObjectRef& part) { return part->getComponent<RigidBody>()->velocity(); }

  std::unique_ptr<World> world;
  TrapperPool* pool = nullptr;
};

TEST(TrapperPool, MakesOneHiddenTrapOfTheWeaponSkinAndHandsItOut) {
  TrapFixture f;
  EXPECT_EQ(TrapperPool::instanceIn(*f.world), f.pool);
  ASSERT_TRUE(f.pool->objectToPool3);
  EXPECT_EQ(f.pool->objectToPool3->name(), "Trap0");
  EXPECT_FALSE(f.pool->objectToPool3->activeSelf());
  EXPECT_EQ(f.pool->GetPooledObject(), f.pool->objectToPool3.get());
  // What the player's controller takes, out or not.
  EXPECT_EQ(shared_effects::take(*f.world, "TrapperPool"), f.pool->objectToPool3.get());
  f.pool->objectToPool3->setActive(true);
  EXPECT_EQ(shared_effects::take(*f.world, "TrapperPool"), f.pool->objectToPool3.get());
  // Nothing was thrown while it was made.
  f.pool->objectToPool3->setActive(false);
  for (const ObjectRef* part : {&f.control().Child1, &f.control().Child2, &f.control().Child3})
    EXPECT_EQ(part->get()->transform().localPosition(), (Vec3{0, 0, 0}));
}

TEST(TrapperPool, AWeaponSkinWithoutATrapIsAContentError) {
  auto world = test::makeWorld();
  // The list of traps stays empty here. The error comes from the first frame, not from adding the
  // component.
  world->createObject("TrapperPool").addComponent<TrapperPool>();
  EXPECT_THROW(world->runFrame(), ContentError);
}

TEST(TrapControl, ShownItThrowsAheadAndToTheWorldsSidesForOneStepThenGathersWhenHidden) {
  TrapFixture f;
  GameObject& trap = *f.pool->objectToPool3;
  // The half turn tells world sides from the trap's own sides; unrotated, the two would agree and
  // the checks on x would prove less.
  trap.transform().setRotation(math::euler(0, 180, 0));  // facing -z: its own left is the world's +x
  trap.setActive(true);
  f.world->runFrame();
  TrapControl& c = f.control();
  const Vec3 ahead = TrapFixture::velocity(c.Child1);
  const Vec3 minusX = TrapFixture::velocity(c.Child2);
  const Vec3 plusX = TrapFixture::velocity(c.Child3);
  EXPECT_LT(ahead.z, 0.0f);
  EXPECT_NEAR(ahead.x, 0.0f, 1e-4f);
  EXPECT_LT(minusX.x, 0.0f);
  EXPECT_GT(plusX.x, 0.0f);
  EXPECT_NEAR(minusX.x / minusX.z, kAngle, 1e-3f);  // (-0.5, 0, -1)
  EXPECT_NEAR(plusX.x / plusX.z, -kAngle, 1e-3f);   // (+0.5, 0, -1)
  // This also shows that the slanted direction is not normalised. (0.5, 0, 1) has length 1.118, so
  // scaling it to one would make the ratio about 2.24 instead of 2.
  EXPECT_NEAR(ahead.z / minusX.z, kAhead / kSide, 1e-3f);

  // One step only: later steps add nothing.
  f.world->runFrames(5);
  // A push repeated on each physics step would have raised the speed over these five frames.
  EXPECT_NEAR(TrapFixture::velocity(c.Child1).z, ahead.z, 1e-3f);
  EXPECT_NE(c.Child1->transform().localPosition(), (Vec3{0, 0, 0}));

  trap.setActive(false);
  // No frame runs between hiding and this check, so the parts must be back as soon as
  // setActive(false) returns.
  for (const ObjectRef* part : {&c.Child1, &c.Child2, &c.Child3})
    EXPECT_EQ(part->get()->transform().localPosition(), (Vec3{0, 0, 0}));

  // Thrown again each time it is shown again.
  for (const ObjectRef* part : {&c.Child1, &c.Child2, &c.Child3}) part->get()->getComponent<RigidBody>()->setVelocity({});
  trap.setActive(true);
  f.world->runFrame();
  // The velocities were cleared before showing the trap, so this speed can't be left over from the
  // first throw.
  EXPECT_LT(TrapFixture::velocity(c.Child1).z, 0.0f);
}

TEST(TrapCollider, ARivalTouchingAPartBleedsAndNothingElseDoes) {
  for (const char* tag : {"Enemy", "Monster", "Player", ""}) {
    TrapFixture f;
    test::PoolRecorder pools;
    pools.install(*f.world);
    GameObject& trap = *f.pool->objectToPool3;
    // Trap and target share one spot, so all three small parts start inside the target's unit box
    // and an enemy gives three bursts. The fixture and recorder are new for each tag, so the count
    // starts from zero.
    trap.transform().setPosition({5, 0, 0});
    GameObject& other = f.world->createObject("Other");
    other.setTag(tag);
    other.transform().setPosition({5, 0, 0});
    other.addComponent<BoxCollider>(Vec3{1, 1, 1});
    trap.setActive(true);
    f.world->runFrame();
    const bool rival = std::string(tag) == "Enemy";
    EXPECT_EQ(pools.takes.size(), rival ? 3u : 0u) << tag;  // one burst per part it touches
    for (GameObject* fx : pools.copies) EXPECT_TRUE(fx->activeSelf()) << tag;
  }
}

}  // namespace
}  // namespace bf
