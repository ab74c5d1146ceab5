// The world's physics system: registration of colliders, bodies and arenas,
// and the step as a sequence of stages (the design note is in the header).
#include "host/physics/physics_system.h"

#include <algorithm>
#include <cassert>
#include <chrono>

#include "host/physics/bullet_link.h"
#include "host/world_impl.h"

namespace bf {
namespace {

double secondsSince(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

}  // namespace

PhysicsSystem& PhysicsSystem::of(World& world) {
  if (auto* s = world.service<PhysicsSystem>()) return *s;
  auto owned = std::make_unique<PhysicsSystem>(world);
  PhysicsSystem* s = owned.get();
  world.setService<PhysicsSystem>(std::move(owned));
  world.addFrameHook(FrameStep::Physics, [s, &world] { s->step(world.time().deltaTime); });
  return *s;
}

PhysicsSystem::PhysicsSystem(World& world) : world_(world) {
  btDefaultCollisionConstructionInfo info;
  // Room for the contacts of a level's dynamic bodies (rivals, loose pieces of
  // the fallen) without the heap. Kinematic and static solids make no Bullet
  // pairs at all (the filter below), so a crowd of walkers needs none. Every
  // world fills its pools when it is made: at 16,384 each that was ~14 MB
  // written per world, a tenth of a simulated player's run.
  info.m_defaultMaxPersistentManifoldPoolSize = 1024;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
  config_ = std::make_unique<btDefaultCollisionConfiguration>(info);
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  dynamics_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                        config_.get());
  dynamics_->setGravity(btVector3(0, 0, 0));  // per body: each says whether it falls
  solidFilter_.sys = this;
  // Room from the start for what a walker meets: grown by doubling from
  // nothing, the first few bigger crowds of play would allocate.
  movers_.reserve(8);
  nearby_.reserve(64);
  kinematicToWrite_.reserve(64);
  broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(&solidFilter_);
}

PhysicsSystem::~PhysicsSystem() {
  // The Bullet world must not outlive, nor touch, objects freed before it.
  for (BodyRec& b : bodies_)
    if (b.rb) dynamics_->removeRigidBody(b.body.get());
  for (ColliderRec& r : colliders_) {
    if (r.staticInWorld) dynamics_->removeCollisionObject(r.staticObject.get());
    if (r.collider) Access::setRegistry(*r.collider, nullptr);
  }
  for (BodyRec& b : bodies_)
    if (b.rb) Access::setRegistry(*b.rb, nullptr);
  rects_.detachAll();
  for (ArenaBounds* a : arenas_) Access::setRegistry(*a, nullptr);
}

// ---- registration ----

void PhysicsSystem::add(Collider& c) {
  assert(Access::slot(c) < 0 && "collider registered twice");
  int slot;
  if (!freeColliders_.empty()) {
    slot = freeColliders_.back();
    freeColliders_.pop_back();
  } else {
    slot = static_cast<int>(colliders_.size());
    colliders_.emplace_back();
  }
  ColliderRec& r = colliders_[static_cast<std::size_t>(slot)];
  r = ColliderRec{};
  r.collider = &c;
  Access::slot(c) = slot;
  pairs_.collidersChanged();
}

void PhysicsSystem::remove(Collider& c) {
  const int cslot = Access::slot(c);
  if (cslot < 0) return;
  auto slot = static_cast<std::size_t>(cslot);
  ColliderRec& r = colliders_[slot];
  if (r.body >= 0) {
    BodyRec& b = bodies_[static_cast<std::size_t>(r.body)];
    std::erase(b.children, cslot);
    std::erase(b.wanted, cslot);
    r.body = -1;
    rebuildCompound(b);  // the compound must let go of this collider's shape now
  }
  if (r.staticInWorld) dynamics_->removeCollisionObject(r.staticObject.get());
  pairs_.forget(slot);
  // Its pairs stay for the lists, which drop them when read; the next step's
  // diff knows pairs by creation order, so a new collider in this slot starts afresh.
  delivery_.forget(slot);
  pairs_.collidersChanged();
  r = ColliderRec{};
  freeColliders_.push_back(cslot);
  Access::slot(c) = -1;
  Access::setRegistry(c, nullptr);
}

void PhysicsSystem::filterChanged(Collider& c) {
  if (Access::slot(c) < 0) return;
  // Trigger pairs are found afresh every step; Bullet's solid pairs were
  // admitted under the old rules.
  ColliderRec& r = colliders_[static_cast<std::size_t>(Access::slot(c))];
  // What a sweep reads of it until the next step.
  r.trigger = c.isTrigger();
  r.layer = c.layer();
  r.mask = c.detectMask();
  if (r.staticInWorld && r.staticLive) {
    setStaticLive(r, false);
    setStaticLive(r, true);
  }
}

void PhysicsSystem::setOff(Collider& c, bool off) {
  if (Access::slot(c) >= 0) colliders_[static_cast<std::size_t>(Access::slot(c))].off = off;
}

void PhysicsSystem::add(RigidBody& rb) {
  assert(Access::slot(rb) < 0 && "rigid body registered twice");
  int slot;
  if (!freeBodies_.empty()) {
    slot = freeBodies_.back();
    freeBodies_.pop_back();
  } else {
    slot = static_cast<int>(bodies_.size());
    bodies_.emplace_back();
  }
  BodyRec& b = bodies_[static_cast<std::size_t>(slot)];
  b = BodyRec{};
  b.rb = &rb;
  // Filled every step: room now, in the frame that makes the body.
  b.children.reserve(4);
  b.wanted.reserve(4);
  b.compound = std::make_unique<btCompoundShape>(false, 2);
  b.placeholder = std::make_unique<btSphereShape>(0.01f);
  b.compound->addChildShape(btTransform::getIdentity(), b.placeholder.get());
  btTransform pose(toBt(rb.transform().rotation()), toBt(rb.transform().position()));
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, b.compound.get(), btVector3(1, 1, 1));
  info.m_startWorldTransform = pose;
  b.body = std::make_unique<btRigidBody>(info);
  b.body->setUserIndex(slot);
  b.body->setUserIndex2(kBodyObject);
  b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  b.body->forceActivationState(DISABLE_DEACTIVATION);
  Access::slot(rb) = slot;
  ++bodiesChanged_;
  applyMassProps(b);
  dynamics_->addRigidBody(b.body.get());
}

void PhysicsSystem::remove(RigidBody& rb) {
  const int slot = Access::slot(rb);
  if (slot < 0) return;
  BodyRec& b = bodies_[static_cast<std::size_t>(slot)];
  for (int k : b.children) colliders_[static_cast<std::size_t>(k)].body = -1;
  dynamics_->removeRigidBody(b.body.get());
  for (ColliderRec& r : colliders_)
    if (r.anyBody == slot) r.anyBody = -1;
  freeBodies_.push_back(slot);
  ++bodiesChanged_;
  b = BodyRec{};
  Access::slot(rb) = -1;
  Access::setRegistry(rb, nullptr);
}

void PhysicsSystem::add(ArenaBounds& a) { arenas_.push_back(&a); }

void PhysicsSystem::remove(ArenaBounds& a) { std::erase(arenas_, &a); }

// ---- the step ----

void PhysicsSystem::step(double dt) {
  delivery_.clear();
  rects_.clear();
  times_ = {};
  if (dt <= 0) return;  // time stands still: nothing moves and no overlap starts or ends
  using Clock = std::chrono::steady_clock;
  auto mark = [this] { return timing_ ? Clock::now() : Clock::time_point{}; };
  auto since = [this](Clock::time_point t) { return timing_ ? secondsSince(t) : 0.0; };
  const auto t0 = mark();
  const bool anyDynamic = syncBeforeStep(static_cast<float>(dt));
  if (anyDynamic) simulateSolids(static_cast<float>(dt));
  collectBlocking(anyDynamic);
  times_.simulate = since(t0);
  const auto t1 = mark();
  findTriggerPairs();
  rects_.findOverlaps();
  times_.overlaps = since(t1);
  const auto t2 = mark();
  deliverContacts();
  times_.delivery = since(t2);
}

bool PhysicsSystem::syncBeforeStep(float dt) {
  syncCollidersBeforeStep();
  confineBeforeStep();
  return syncBodiesBeforeStep(dt);
}

void PhysicsSystem::simulateSolids(float dt) {
  dynamics_->stepSimulation(static_cast<btScalar>(dt), 0, static_cast<btScalar>(dt));
  readBodiesAfterStep();
  confineAfterSolver();
}

void PhysicsSystem::deliverContacts() {
  delivery_.deliver(pairs_);
  rects_.deliver();
}

}  // namespace bf
