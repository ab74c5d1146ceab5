// Rigid bodies: velocity, kinematic bodies, gravity, forces, explosions, walls.
#include <gtest/gtest.h>

#include "platform/physics.h"
#include "platform/world.h"
#include "host/physics/physics_system.h"
#include "host/physics/physics_test_support.h"

namespace bf::test {
namespace {

GameObject& makeBall(World& w, Vec3 pos, bool gravity = false) {
  GameObject& g = w.createObject("Ball");
  g.transform().setPosition(pos);
  g.addComponent<SphereCollider>(0.5f);
  g.addComponent<RigidBody>().setUseGravity(gravity);
  return g;
}

TEST(Bodies, VelocityMovesADynamicBodyNotAKinematicOne) {
  auto w = makeWorld();
  GameObject& a = makeBall(*w, {0, 0, 0});
  GameObject& k = makeBall(*w, {0, 0, 10});
  componentOf<RigidBody>(a).setVelocity({2, 0, 0});
  k.getComponent<RigidBody>()->setKinematic(true);
  k.getComponent<RigidBody>()->setVelocity({2, 0, 0});
  w->runFrames(60);
  EXPECT_NEAR(a.transform().position().x, 2.0f, 1e-3f);
  EXPECT_NEAR(a.getComponent<RigidBody>()->velocity().x, 2.0f, 1e-4f);
  EXPECT_EQ(k.transform().position(), Vec3(0, 0, 10));
  // A kinematic body goes where its transform is put, and so does its collider.
  k.transform().setPosition({5, 0, 10});
  w->runFrame();
  EXPECT_EQ(k.transform().position(), Vec3(5, 0, 10));
}

TEST(Bodies, AKinematicBodyMovedWhileNothingDynamicRanIsMetWhereItNowIs) {
  // With only kinematic bodies the step leaves Bullet alone: the moves made
  // meanwhile must still reach it once a dynamic body takes part.
  auto w = makeWorld();
  GameObject& k = makeBall(*w, {0, 0, 10});
  k.getComponent<RigidBody>()->setKinematic(true);
  for (int i = 1; i <= 30; ++i) {
    k.transform().setPosition({0.1f * static_cast<float>(i), 0, 10 - 0.5f * static_cast<float>(i) + 5});
    w->runFrame();
  }
  k.transform().setPosition({3, 0, 0});
  w->runFrame();
  k.transform().setLocalScale(Vec3(2));  // radius 1 now
  w->runFrame();
  GameObject& a = makeBall(*w, {0, 0, 0});
  for (int i = 0; i < 90; ++i) {
    a.getComponent<RigidBody>()->setVelocity({3, 0, 0});
    w->runFrame();
  }
  EXPECT_LT(a.transform().position().x, 1.6f) << "went into the kinematic body, or met it at its old size";
  EXPECT_GT(a.transform().position().x, 1.0f);
  EXPECT_EQ(k.transform().position(), Vec3(3, 0, 0));

}

TEST(Bodies, AKinematicBodyMadeDynamicStartsWhereItWasPut) {
  // Its moves while kinematic, with nothing dynamic about, never went to Bullet.
  auto w = makeWorld();
  GameObject& m = makeBall(*w, {0, 0, -10});
  auto* rb = m.getComponent<RigidBody>();
  rb->setKinematic(true);
  w->runFrame();
  m.transform().setPosition({-4, 0, -10});
  w->runFrame();
  rb->setKinematic(false);
  w->runFrame();
  EXPECT_NEAR(m.transform().position().x, -4.0f, 1e-4f);
  EXPECT_NEAR(m.transform().position().z, -10.0f, 1e-4f);
}

TEST(Bodies, GravityDropsOntoTheGroundAndTheGroundHolds) {
  auto w = makeWorld();
  Trace t;
  makeBox(*w, t, "Ground", {0, -0.5f, 0}, {20, 1, 20}, false);
  GameObject& ball = makeBall(*w, {0, 3, 0}, true);
  GameObject& floater = makeBall(*w, {5, 3, 0}, false);
  w->runFrames(30);
  EXPECT_LT(ball.transform().position().y, 3.0f - 0.5f * 9.81f * 0.25f * 0.9f);
  w->runFrames(150);
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f);
  EXPECT_EQ(floater.transform().position().y, 3.0f);
  EXPECT_NE(componentOf<RigidBody>(ball).blockedByLayers() & layerBit(0), 0u);
}

// A dynamic box standing on the floor with a kinematic walker inside it (a
// rival grown around the player): Bullet lifts it out the shortest way, onto
// the walker's head, where it would stand for good. One that keeps its height
// stays on the floor and still walks across.
TEST(Bodies, ABodyThatKeepsItsHeightIsNotLiftedOntoAWalkerInsideIt) {
  for (bool keep : {false, true}) {
    auto w = makeWorld();
    Trace t;
    makeBox(*w, t, "Ground", {0, -0.5f, 0}, {40, 1, 40}, false);
    GameObject& walker = w->createObject("Walker");
    walker.transform().setPosition({0, 1.01f, 0});
    walker.addComponent<CapsuleCollider>(0.5f, 2.0f);
    walker.addComponent<RigidBody>().setKinematic(true);
    GameObject& giant = makeBox(*w, t, "Giant", {0.5f, 5, 0}, {10, 10, 10}, false);
    auto& body = giant.addComponent<RigidBody>();
    body.setFreezeRotation(true);
    body.setFreezePositionY(keep);
    w->runFrames(60);
    if (keep) {
      EXPECT_NEAR(giant.transform().position().y, 5.0f, 1e-4f);
      body.setVelocity({1, 0, 0});
      w->runFrames(30);
      EXPECT_NEAR(giant.transform().position().x, 1.0f, 0.05f) << "it still walks across";
      EXPECT_NEAR(giant.transform().position().y, 5.0f, 1e-4f);
    } else {
      EXPECT_GT(giant.transform().position().y, 6.5f) << "without the hold it stands on the walker";
    }
  }
}

// A fighter on the floor keeps its height and cannot turn: a contact with the
// floor could push it nowhere, so Bullet is not given one to solve every
// step. Whatever can still move it keeps its pair: a wall beside it, and the
// floor again once the body may fall.
TEST(Bodies, ABodyThatKeepsItsHeightPairsWithNothingBeneathIt) {
  constexpr int kGround = 3;
  struct Case {
    const char* name;
    bool keepHeight, keepRotation;
    int groundPairs;
  } cases[] = {
      {"held", true, true, 0},
      {"free to fall", false, true, 1},
      {"free to turn", true, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto w = makeWorld();
    Trace t;
    makeBox(*w, t, "Ground", {0, -0.5f, 0}, {40, 1, 40}, false).getComponent<BoxCollider>()->setLayer(kGround);
    GameObject& box = makeBox(*w, t, "Box", {0, 0.5f, 0}, {1, 1, 1}, false);
    auto& rb = box.addComponent<RigidBody>();
    rb.setFreezePositionY(c.keepHeight);
    rb.setFreezeRotation(c.keepRotation);
    w->runFrames(5);
    EXPECT_EQ(PhysicsSystem::of(*w).solidPairs(), c.groundPairs);
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.01f) << "on the ground, whether it presses on it or not";
  }
}

TEST(Bodies, AHeldBodyStillMeetsWallsAndFallsOntoTheGroundOnceLetGo) {
  constexpr int kGround = 3, kWall = 4;
  auto w = makeWorld();
  Trace t;
  makeBox(*w, t, "Ground", {0, -0.5f, 0}, {40, 1, 40}, false).getComponent<BoxCollider>()->setLayer(kGround);
  makeBox(*w, t, "Wall", {3.5f, 1, 0}, {1, 4, 4}, false).getComponent<BoxCollider>()->setLayer(kWall);
  GameObject& box = makeBox(*w, t, "Box", {0, 0.5f, 0}, {1, 1, 1}, false);
  auto& rb = box.addComponent<RigidBody>();
  rb.setFreezePositionY(true);
  rb.setFreezeRotation(true);
  std::uint32_t blocked = 0;
  for (int i = 0; i < 90; ++i) {
    rb.setVelocity({3, 0, 0});
    w->runFrame();
    blocked |= rb.blockedByLayers();
  }
  EXPECT_NEAR(box.transform().position().x, 2.5f, 0.05f) << "stopped at the wall";
  EXPECT_NE(blocked & layerBit(kWall), 0u);
  EXPECT_EQ(blocked & layerBit(kGround), 0u) << "a body that keeps its height presses on nothing under it";
  // Let go above the ground: it falls onto it, and the ground holds.
  rb.setVelocity({0, 0, 0});
  box.transform().setPosition({0, 2, 0});
  rb.setFreezePositionY(false);
  w->runFrames(120);
  EXPECT_NEAR(box.transform().position().y, 0.5f, 0.05f);
  EXPECT_NE(rb.blockedByLayers() & layerBit(kGround), 0u);
  // Held again where it lies: its pair with the ground goes (the wall is out of reach).
  rb.setVelocity({0, 0, 0});
  rb.setFreezePositionY(true);
  w->runFrames(2);
  EXPECT_EQ(PhysicsSystem::of(*w).solidPairs(), 0);
}

TEST(Bodies, WallsKeepAFastBodyInside) {
  auto w = makeWorld();
  Trace t;
  makeBox(*w, t, "Wall", {5.5f, 0, 0}, {1, 4, 4}, false);
  GameObject& ball = makeBall(*w, {0, 0, 0});
  auto* rb = ball.getComponent<RigidBody>();
  bool blocked = false;
  for (int i = 0; i < 120; ++i) {
    rb->setVelocity({8, 0, 0});
    w->runFrame();
    blocked = blocked || rb->blockedByLayers() != 0;
  }
  EXPECT_LT(ball.transform().position().x, 4.6f);
  EXPECT_GT(ball.transform().position().x, 4.3f);
  EXPECT_TRUE(blocked);
  // Moving away from the wall is not being blocked by it.
  rb->setVelocity({-8, 0, 0});
  w->runFrame();
  w->runFrame();
  EXPECT_EQ(rb->blockedByLayers(), 0u);
}

TEST(Bodies, TwoBodiesDoNotPassThroughEachOther) {
  auto w = makeWorld();
  GameObject& a = makeBall(*w, {-2, 0, 0});
  GameObject& b = makeBall(*w, {2, 0, 0});
  for (int i = 0; i < 90; ++i) {
    componentOf<RigidBody>(a).setVelocity({3, 0, 0});
    b.getComponent<RigidBody>()->setVelocity({-3, 0, 0});
    w->runFrame();
  }
  EXPECT_LT(a.transform().position().x, b.transform().position().x);
  EXPECT_GT(b.transform().position().x - a.transform().position().x, 0.9f);
}

TEST(Bodies, ForcesAndImpulses) {
  auto w = makeWorld();
  GameObject& a = makeBall(*w, {0, 0, 0});
  auto* rb = a.getComponent<RigidBody>();
  rb->setMass(2);
  rb->addForce({120, 0, 0});  // for one step of 1/60 s: 1 m/s on 2 kg
  w->runFrame();
  EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-4f);
  w->runFrame();
  EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-4f) << "a force lasts one step";
  rb->addForce({0, 0, 4}, ForceMode::Impulse);
  rb->addForce({0, 3, 0}, ForceMode::VelocityChange);
  w->runFrame();
  EXPECT_NEAR(rb->velocity().z, 2.0f, 1e-4f);
  EXPECT_NEAR(rb->velocity().y, 3.0f, 1e-4f);
  rb->setKinematic(true);
  rb->addForce({1000, 0, 0});
  EXPECT_THROW(rb->setMass(0), ContentError);
}

TEST(Bodies, ExplosionPushesAwayAndFallsOffWithDistance) {
  auto w = makeWorld();
  GameObject& near = makeBall(*w, {1, 0, 0});
  GameObject& far = makeBall(*w, {-3, 0, 0});
  GameObject& outside = makeBall(*w, {0, 0, 6});
  Vec3 centre{0, 0, 0};
  for (GameObject* g : {&near, &far, &outside})
    g->getComponent<RigidBody>()->addExplosionForce(500, centre, 5, 1);
  w->runFrame();
  Vec3 vn = componentOf<RigidBody>(near).velocity();
  Vec3 vf = componentOf<RigidBody>(far).velocity();
  EXPECT_GT(vn.x, 0);
  EXPECT_LT(vf.x, 0);
  EXPECT_GT(vn.y, 0) << "the upward modifier lifts";
  EXPECT_GT(glm::length(vn), glm::length(vf));
  EXPECT_EQ(outside.getComponent<RigidBody>()->velocity(), Vec3(0));
}

TEST(Bodies, LoosePiecesTumbleFightersDoNot) {
  auto w = makeWorld();
  GameObject& piece = makeBall(*w, {0, 0, 0});
  GameObject& fighter = makeBall(*w, {5, 0, 0});
  componentOf<RigidBody>(fighter).setFreezeRotation(true);
  componentOf<RigidBody>(piece).setAngularVelocity({0, 3, 0});
  fighter.getComponent<RigidBody>()->setAngularVelocity({0, 3, 0});
  w->runFrames(10);
  EXPECT_GT(math::angle(piece.transform().rotation(), Quat(1, 0, 0, 0)), 20.0f);
  EXPECT_EQ(fighter.transform().rotation(), Quat(1, 0, 0, 0));
}

TEST(Bodies, DisabledBodyColliderLetsOthersThrough) {
  auto w = makeWorld();
  Trace t;
  GameObject& wall = makeBox(*w, t, "Wall", {2, 0, 0}, {1, 4, 4}, false);
  GameObject& ball = makeBall(*w, {0, 0, 0});
  wall.getComponent<BoxCollider>()->setEnabled(false);
  for (int i = 0; i < 60; ++i) {
    ball.getComponent<RigidBody>()->setVelocity({4, 0, 0});
    w->runFrame();
  }
  EXPECT_GT(ball.transform().position().x, 3.5f);
}

}  // namespace
}  // namespace bf::test
