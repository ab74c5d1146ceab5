// Once warm, a play frame with moving bodies, triggers going on and off,
// teleports and contacts does not touch the heap. Counts operator new calls
// made on this thread across the warm frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "host/physics/physics_test_support.h"
#include "platform/physics.h"
#include "platform/world.h"
#include "support/alloc_counter.h"

namespace bf::test {
namespace {

// Walks back and forth; switches its hit-box on and off; teleports now and then.
class Walker final : public Component {
 public:
  static constexpr const char* kClassName = "Walker";
  Walker(RigidBody& rb, Collider& hit) : rb_(&rb), hit_(&hit) {}
  void update() override {
    ++frame_;
    float dir = (frame_ / 40) % 2 ? -1.0f : 1.0f;
    rb_->setVelocity({3 * dir, 0, 0});
    hit_->setEnabled(frame_ % 20 < 10);
    if (frame_ % 80 == 0) transform().setPosition({0, 1, transform().position().z});
    for (Collider* c : hit_->overlaps()) seen_ += c->layer();
    widest_ = std::max(widest_, std::abs(transform().position().x));
  }
  long seen_ = 0;
  float widest_ = 0;  // the farthest from x = 0 a step left it

 private:
  RigidBody* rb_;
  Collider* hit_;
  int frame_ = 0;
};

// `confined`: held inside an arena too, whose edge the walk and the teleports cross.
void expectWarmFramesDoNotAllocate(bool confined) {
  SCOPED_TRACE(confined ? "confined" : "free");
  auto w = makeWorld();
  Trace t;
  t.reserve(1 << 16);
  makeBox(*w, t, "Floor", {0, -0.5f, 0}, {40, 1, 40}, false);
  makeBox(*w, t, "Wall", {8, 1, 0}, {1, 2, 40}, false);
  if (confined) w->createObject("Arena").addComponent<ArenaBounds>(Vec2{8, 40});  // the walk goes 1.5 past it
  for (int i = 0; i < 12; ++i) {
    GameObject& g = w->createObject("F");
    g.transform().setPosition({static_cast<float>(i % 4), 1.01f, static_cast<float>(i) * 0.8f});
    g.addComponent<CapsuleCollider>(0.5f, 2.0f).setLayer(1);
    auto& rb = g.addComponent<RigidBody>();
    rb.setUseGravity(false);
    rb.setFreezeRotation(true);
    rb.setConfined(confined);
    GameObject& sight = makeSphere(*w, t, "Sight", g.transform().position(), 3, true, &g);
    sight.getComponent<SphereCollider>()->setDetectMask(layerBit(1));
    GameObject& hit = makeBox(*w, t, "Hit", g.transform().position() + Vec3(0, 0, 1.2f), {1, 1, 1.5f}, true, &g);
    g.addComponent<Walker>(rb, *hit.getComponent<BoxCollider>());
  }
  w->runFrames(400);  // several whole cycles of the walk
  t.clear();
  const std::size_t before = heapAllocations();
  w->runFrames(160);
  const std::size_t allocations = heapAllocations() - before;
  EXPECT_FALSE(t.empty()) << "the scene must produce contacts to prove anything";
  EXPECT_EQ(allocations, 0u);
  float widest = 0;
  for (Component* c : w->componentsOfClass(Walker::kClassName)) widest = std::max(widest, static_cast<Walker*>(c)->widest_);
  EXPECT_EQ(widest <= 4 - 0.5f + 1e-3f, confined) << "held at the edge only when confined: " << widest;
}

TEST(PhysicsAllocation, AWarmPlayFrameDoesNotAllocate) {
  expectWarmFramesDoNotAllocate(false);
  expectWarmFramesDoNotAllocate(true);
}

// A world whose pairs and cells reach a new high every step (a sight that
// keeps growing over a row of bodies) grows the step's buffers by doubling,
// not to each new size: a handful of allocations, not one or more a step.
TEST(PhysicsAllocation, BuffersGrowingStepByStepGrowByDoubling) {
  auto w = makeWorld();
  Trace t;
  t.reserve(1 << 16);
  for (int i = 0; i < 80; ++i) makeSphere(*w, t, "Body", {0.5f * static_cast<float>(i), 0, 0}, 0.2f, false);
  GameObject& sight = makeSphere(*w, t, "Sight", {0, 0, 0}, 1, true);
  w->runFrames(2);
  const std::size_t before = heapAllocations();
  for (int i = 0; i < 80; ++i) {
    sight.transform().setLocalScale(Vec3(1.0f + 0.5f * static_cast<float>(i)));
    w->runFrame();
  }
  const std::size_t allocations = heapAllocations() - before;
  EXPECT_GT(t.size(), 60u) << "the sight must meet a new body nearly every step";
  EXPECT_LE(allocations, 12u);
}

}  // namespace
}  // namespace bf::test
