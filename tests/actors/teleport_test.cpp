#include "actors/teleport.h"

#include <gtest/gtest.h>

#include <cmath>

#include "actors/enemy_movement.h"
#include "actors/player_movement.h"
#include "platform/physics.h"
#include "rival_fixture.h"

namespace bf {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Two linked pads on the real level: A at (-20, 0, 0) sends to B at (20, 0, 0)
// and back. The player stands at the centre, one rival far off at (0, 0, 30).
struct PadFixture : test::RivalFixture {
  PadFixture() : RivalFixture({test::rivalAt({0, 0, 30})}) {
    a = &pad("PadA", {-20, 0, 0});
    b = &pad("PadB", {20, 0, 0});
    a->teleportTo = ObjectRef(&b->gameObject());
    b->teleportTo = ObjectRef(&a->gameObject());
    runSeconds(2);  // past the first cool-down from the world's start
  }
  Teleport& pad(const std::string& name, Vec3 at) {
    GameObject& g = world->createObject(name);
    g.transform().setPosition(at);
    g.addComponent<BoxCollider>(Vec3{2, 2, 2}).setTrigger(true);
    auto& t = g.addComponent<Teleport>();
    t.Door = ObjectRef(&world->createObject(name + "Door", &g));
    t.DoorTel = ObjectRef(&world->createObject(name + "DoorTel", &g));
    return t;
  }
  void runSeconds(double s) { world->runFrames(static_cast<int>(std::lround(s / kFrame))); }
  // Puts `who` on the pad; the contact comes in the next frame's physics step.
  void stepOn(GameObject& who, const Teleport& p) {
    who.transform().setPosition(p.transform().position());
    world->runFrames(1);
  }
  // Within a metre: two travellers landing on one pad push each other apart a little.
  static bool near(Vec3 a, Vec3 b) { return std::abs(a.x - b.x) < 1 && std::abs(a.z - b.z) < 1; }
  bool playerLocked() { return pm().lockedmove && player().getComponent<RigidBody>()->isKinematic(); }

  Teleport* a = nullptr;
  Teleport* b = nullptr;
};

TEST(Teleport, ThePlayerHopsInTwoTenthsAndIsNotSentBackWithinTheCoolDown) {
  PadFixture f;
  f.stepOn(f.player(), *f.a);
  EXPECT_TRUE(f.playerLocked());
  EXPECT_FALSE(f.a->Door->activeSelf());
  EXPECT_FALSE(f.a->DoorTel->activeSelf());
  f.runSeconds(0.05);
  EXPECT_TRUE(PadFixture::near(f.player().transform().position(), {-20, 0, 0}));
  f.runSeconds(0.1);  // 0.15 s into the hop: moved, still locked
  EXPECT_TRUE(PadFixture::near(f.player().transform().position(), {20, 0, 0}));
  EXPECT_TRUE(f.playerLocked());
  f.runSeconds(0.1);  // 0.25 s: released, the pad shown again
  EXPECT_FALSE(f.pm().lockedmove);
  EXPECT_FALSE(f.player().getComponent<RigidBody>()->isKinematic());
  EXPECT_TRUE(f.a->Door->activeSelf());
  EXPECT_TRUE(f.a->DoorTel->activeSelf());

  // Landing on B, and stepping on it again 1 s later, both within 1.5 s of the hop.
  f.runSeconds(0.5);
  f.player().transform().setPosition({0, 0, 0});
  f.world->runFrames(2);
  f.stepOn(f.player(), *f.b);
  f.runSeconds(0.3);
  EXPECT_TRUE(PadFixture::near(f.player().transform().position(), {20, 0, 0}));
  EXPECT_FALSE(f.pm().lockedmove);

  // Past the cool-down the same step sends the player back to A.
  f.runSeconds(1);
  f.player().transform().setPosition({0, 0, 0});
  f.world->runFrames(2);
  f.stepOn(f.player(), *f.b);
  f.runSeconds(0.3);
  EXPECT_TRUE(PadFixture::near(f.player().transform().position(), {-20, 0, 0}));
}

TEST(Teleport, ARivalsHopStopsItForSixTenthsAndHasItsOwnCoolDown) {
  PadFixture f;
  GameObject& rival = f.body(0);
  EnemyMovement& em = f.rival(0);
  f.stepOn(f.player(), *f.a);  // a player hop just before does not hold the rival back
  f.runSeconds(0.3);
  f.stepOn(rival, *f.a);
  EXPECT_FALSE(em.enabled());
  f.runSeconds(0.25);
  EXPECT_TRUE(PadFixture::near(rival.transform().position(), {-20, 0, 0}));
  f.runSeconds(0.1);  // 0.35 s: moved, still stopped
  EXPECT_TRUE(PadFixture::near(rival.transform().position(), {20, 0, 0}));
  EXPECT_FALSE(em.enabled());
  f.runSeconds(0.2);  // 0.55 s
  EXPECT_FALSE(em.enabled());
  f.runSeconds(0.1);  // 0.65 s
  EXPECT_TRUE(em.enabled());
  EXPECT_TRUE(f.a->Door->activeSelf());
}

TEST(Teleport, ARivalSteppingOnDuringThePlayersHopLeavesThePlayerFree) {
  PadFixture f;
  GameObject& rival = f.body(0);
  f.stepOn(f.player(), *f.a);
  f.runSeconds(0.05);
  f.stepOn(rival, *f.a);  // overwrites the pad's last traveller mid-hop
  EXPECT_EQ(f.a->temp.get(), &rival);
  f.runSeconds(0.7);
  EXPECT_TRUE(PadFixture::near(f.player().transform().position(), {20, 0, 0}));
  EXPECT_FALSE(f.pm().lockedmove);
  EXPECT_FALSE(f.player().getComponent<RigidBody>()->isKinematic());
  EXPECT_TRUE(PadFixture::near(rival.transform().position(), {20, 0, 0}));
  EXPECT_TRUE(f.rival(0).enabled());
}

}  // namespace
}  // namespace bf
