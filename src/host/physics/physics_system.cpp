#include "host/physics/physics_system.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <chrono>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "host/physics/closest_points.h"
#include "host/physics/step_buffers.h"
#include "host/world_impl.h"

namespace bf {
namespace {

constexpr int kStaticObject = 1;
constexpr int kBodyObject = 2;
// A contact point this near counts as touching for blockedByLayers.
constexpr float kTouching = 0.005f;
constexpr float kMinDim = 1e-4f;

btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 toGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
Quat toGlm(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

double secondsSince(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

template <class PairT>
void diffSorted(const std::vector<PairT>& now, const std::vector<PairT>& before, std::vector<PairT>& entered) {
  entered.clear();
  std::size_t j = 0;
  for (const PairT& p : now) {
    while (j < before.size() && before[j] < p) ++j;
    if (j < before.size() && before[j].sameKey(p)) continue;
    entered.push_back(p);
  }
}

// A run that is mostly short and often in order already: by insertion, but
// never quadratic in a long one.
template <class T, class Less>
void sortShort(T* first, T* last, Less less) {
  if (std::is_sorted(first, last, less)) return;
  if (last - first > 32) {
    std::sort(first, last, less);
    return;
  }
  for (T* i = first + (first != last); i < last; ++i)
    for (T* j = i; j > first && less(*j, *(j - 1)); --j) std::swap(*j, *(j - 1));
}

// The squared distance of a probe's sphere centre from a capsule core (from
// a, along ab, len2 = dot(ab, ab)): the sums of pointSegmentDistance2, in
// its order, so the outcome is the same to the bit. With SSE2 a point is one
// register (the fourth lane is left over and ignored).
#if defined(__SSE2__)
using Lanes = __m128;
template <class V>
Lanes lanesOf(const V& v) {
  static_assert(sizeof(V) == 3 * sizeof(float));
  return _mm_setr_ps(v.x, v.y, v.z, 0.0f);
}
float sum3(Lanes m) {
  // (x + y) + z, as glm::dot adds.
  return _mm_cvtss_f32(_mm_add_ss(_mm_add_ss(m, _mm_shuffle_ps(m, m, 1)), _mm_shuffle_ps(m, m, 2)));
}
template <class P>
float sphereToCore2(const P& ball, Lanes a, Lanes ab, float len2) {
  // The centre and the radius after it in one load: the radius lane is never summed.
  static_assert(offsetof(P, radius) == offsetof(P, a) + 3 * sizeof(float));
  Lanes c = _mm_loadu_ps(&ball.a.x);
  float t = len2 > 0 ? clamp01(sum3(_mm_mul_ps(_mm_sub_ps(c, a), ab)) / len2) : 0.0f;
  Lanes d = _mm_sub_ps(c, _mm_add_ps(a, _mm_mul_ps(ab, _mm_set1_ps(t))));
  return sum3(_mm_mul_ps(d, d));
}
#else
using Lanes = glm::vec3;
template <class V>
Lanes lanesOf(const V& v) {
  return v;
}
template <class P>
float sphereToCore2(const P& ball, Lanes a, Lanes ab, float len2) {
  float t = len2 > 0 ? clamp01(glm::dot(ball.a - a, ab) / len2) : 0.0f;
  glm::vec3 d = ball.a - (a + ab * t);
  return glm::dot(d, d);
}
#endif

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
  // Room from the start for what a walker meets and a step's delivered contacts:
  // grown by doubling from nothing, the first few bigger crowds of play would allocate.
  movers_.reserve(8);
  nearby_.reserve(64);
  delivered_.reserve(256);
  kinematicToWrite_.reserve(64);
  byCreation_.reserve(kFirstRoom);
  broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(&solidFilter_);
}

PhysicsSystem::~PhysicsSystem() {
  // The Bullet world must not outlive, nor touch, objects freed before it.
  for (BodyRec& b : bodies_)
    if (b.rb) dynamics_->removeRigidBody(b.body.get());
  for (ColliderRec& r : colliders_) {
    if (r.staticInWorld) dynamics_->removeCollisionObject(r.staticObject.get());
    if (r.collider) r.collider->system_ = nullptr;
  }
  for (BodyRec& b : bodies_)
    if (b.rb) b.rb->system_ = nullptr;
  for (Collider2D* c : rects_)
    if (c) c->system_ = nullptr;
  for (ArenaBounds* a : arenas_) a->system_ = nullptr;
}

// ---- filters ----

bool PhysicsSystem::SolidFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  auto side = [this](btBroadphaseProxy* p, int& layer, std::uint32_t& mask, bool& dynamic) {
    auto* o = static_cast<btCollisionObject*>(p->m_clientObject);
    auto slot = static_cast<std::size_t>(o->getUserIndex());
    if (o->getUserIndex2() == kStaticObject) {
      const ColliderRec& r = sys->colliders_[slot];
      if (!r.collider || !r.staticLive) return false;
      layer = r.collider->layer_;
      mask = r.collider->mask_;
      dynamic = false;
      return true;
    }
    const BodyRec& b = sys->bodies_[slot];
    if (!b.rb || !b.live) return false;
    layer = b.layer;
    mask = b.mask;
    dynamic = !b.kinematicNow;
    return true;
  };
  int la = 0, lb = 0;
  std::uint32_t ma = 0, mb = 0;
  bool da = false, db = false;
  if (!side(p0, la, ma, da) || !side(p1, lb, mb, db)) return false;
  // Static and kinematic solids do not push each other: only a dynamic body needs a pair.
  return (da || db) && layersMeet(la, ma, lb, mb);
}

// ---- registration ----

void PhysicsSystem::add(Collider& c) {
  assert(c.slot_ < 0 && "collider registered twice");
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
  c.slot_ = slot;
  ranksDirty_ = true;
}

void PhysicsSystem::remove(Collider& c) {
  if (c.slot_ < 0) return;
  auto slot = static_cast<std::size_t>(c.slot_);
  ColliderRec& r = colliders_[slot];
  if (r.body >= 0) {
    BodyRec& b = bodies_[static_cast<std::size_t>(r.body)];
    std::erase(b.children, c.slot_);
    std::erase(b.wanted, c.slot_);
    r.body = -1;
    rebuildCompound(b);  // the compound must let go of this collider's shape now
  }
  if (r.staticInWorld) dynamics_->removeCollisionObject(r.staticObject.get());
  // Its own list empties now; its partners' lists drop it when next read.
  if (slot < adjLen_.size()) adjLen_[slot] = 0;
  if (slot < asked_.size()) asked_[slot] = 0;
  ++removals_;
  // Its pairs stay for the lists, which drop them when read; the next step's
  // diff knows pairs by creation order, so a new collider in this slot starts afresh.
  if (slot < hears_.size()) hears_[slot] = 0;
  ranksDirty_ = true;
  r = ColliderRec{};
  freeColliders_.push_back(c.slot_);
  c.slot_ = -1;
  c.system_ = nullptr;
}

void PhysicsSystem::filterChanged(Collider& c) {
  if (c.slot_ < 0) return;
  // Trigger pairs are found afresh every step; Bullet's solid pairs were
  // admitted under the old rules.
  ColliderRec& r = colliders_[static_cast<std::size_t>(c.slot_)];
  // What a sweep reads of it until the next step.
  r.trigger = c.trigger_;
  r.layer = c.layer_;
  r.mask = c.mask_;
  if (r.staticInWorld && r.staticLive) {
    setStaticLive(r, false);
    setStaticLive(r, true);
  }
}

void PhysicsSystem::setOff(Collider& c, bool off) {
  if (c.slot_ >= 0) colliders_[static_cast<std::size_t>(c.slot_)].off = off;
}

void PhysicsSystem::add(RigidBody& rb) {
  assert(rb.slot_ < 0 && "rigid body registered twice");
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
  rb.slot_ = slot;
  applyMassProps(b);
  dynamics_->addRigidBody(b.body.get());
}

void PhysicsSystem::remove(RigidBody& rb) {
  if (rb.slot_ < 0) return;
  BodyRec& b = bodies_[static_cast<std::size_t>(rb.slot_)];
  for (int k : b.children) colliders_[static_cast<std::size_t>(k)].body = -1;
  dynamics_->removeRigidBody(b.body.get());
  for (ColliderRec& r : colliders_)
    if (r.anyBody == rb.slot_) r.anyBody = -1;
  freeBodies_.push_back(rb.slot_);
  b = BodyRec{};
  rb.slot_ = -1;
  rb.system_ = nullptr;
}

void PhysicsSystem::add(ArenaBounds& a) { arenas_.push_back(&a); }

void PhysicsSystem::remove(ArenaBounds& a) { std::erase(arenas_, &a); }

void PhysicsSystem::add(Collider2D& c) {
  int slot;
  if (!freeRects_.empty()) {
    slot = freeRects_.back();
    freeRects_.pop_back();
    rects_[static_cast<std::size_t>(slot)] = &c;
  } else {
    slot = static_cast<int>(rects_.size());
    rects_.push_back(&c);
  }
  c.slot_ = slot;
}

void PhysicsSystem::remove(Collider2D& c) {
  if (c.slot_ < 0) return;
  rects_[static_cast<std::size_t>(c.slot_)] = nullptr;
  freeRects_.push_back(c.slot_);
  std::erase_if(pairs2D_, [&c](const Pair2D& p) { return p.a == &c || p.b == &c; });
  c.slot_ = -1;
  c.system_ = nullptr;
}

// ---- shapes ----

int PhysicsSystem::findBodySlot(const Collider& c) const {
  for (const GameObject* g = &c.gameObject(); g; g = g->parent())
    if (const RigidBody* rb = g->getComponent<RigidBody>())
      if (rb->slot_ >= 0 && rb->system_ == this) return rb->slot_;
  return -1;
}

inline PhysicsSystem::Pose PhysicsSystem::ParentPoses::of(const GameObject& g) {
  const Transform& t = g.transform();
  const GameObject* parent = g.parent();
  if (!parent) return {t.localPosition(), t.localRotation(), t.localScale()};
  const Transform& pt = parent->transform();
  if (parent != last) {
    // What Transform's position, rotation and lossyScale work out through the
    // parent, the parent's part once for all its children.
    // A root parent's world rotation and scale are its local ones, without the calls.
    const bool rootParent = !parent->parent();
    rotation = rootParent ? pt.localRotation() : pt.rotation();
    scale = rootParent ? pt.localScale() : pt.lossyScale();
    last = parent;
    haveMatrix = false;
    haveOrigin = rootParent && originUnderRoot(pt.localPosition(), pt.localRotation(), pt.localScale(), origin);
  }
  Vec3 local = t.localPosition();
  Vec3 position;
  // x == 0 for x = +0 or -0 alone: the bits but the sign are clear.
  auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
  if (haveOrigin && ((bits(local.x) | bits(local.y) | bits(local.z)) << 1) == 0) {
    position = origin;
  } else {
    if (!haveMatrix) {
      matrix = pt.localToWorldMatrix();
      haveMatrix = true;
    }
    position = Vec3(matrix * glm::vec4(local, 1));
  }
  return {position, rotation * t.localRotation(), scale * t.localScale()};
}

WorldShape PhysicsSystem::worldShapeOf(const Collider& c, Quat* rotationOut) const {
  const Transform& t = c.gameObject().transform();
  return worldShapeOf(c, {t.position(), t.rotation(), t.lossyScale()}, rotationOut);
}

WorldShape PhysicsSystem::worldShapeOf(const Collider& c, const Pose& pose, Quat* rotationOut) const {
  WorldShape w;
  placeShape(c, pose, w);
  if (rotationOut) *rotationOut = pose.rotation;
  return w;
}

namespace {

// Column k of glm::mat3_cast(q), worked out as it does: a capsule needs its
// axis alone, and a sphere no axes at all.
Vec3 axisOf(Quat q, int k) {
  if (k == 0)
    return {1.0f - 2.0f * (q.y * q.y + q.z * q.z), 2.0f * (q.x * q.y + q.w * q.z), 2.0f * (q.x * q.z - q.w * q.y)};
  if (k == 1)
    return {2.0f * (q.x * q.y - q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z), 2.0f * (q.y * q.z + q.w * q.x)};
  return {2.0f * (q.x * q.z + q.w * q.y), 2.0f * (q.y * q.z - q.w * q.x), 1.0f - 2.0f * (q.x * q.x + q.y * q.y)};
}

// The two enumerations list the kinds alike.
static_assert(static_cast<int>(Collider::Shape::Box) == static_cast<int>(WorldShape::Kind::Box) &&
              static_cast<int>(Collider::Shape::Sphere) == static_cast<int>(WorldShape::Kind::Sphere) &&
              static_cast<int>(Collider::Shape::Capsule) == static_cast<int>(WorldShape::Kind::Capsule));
WorldShape::Kind kindOf(Collider::Shape shape) { return static_cast<WorldShape::Kind>(shape); }

}  // namespace

void PhysicsSystem::placeShape(const Collider& c, const Pose& pose, WorldShape& w) const {
  WorldShape::Kind kind = kindOf(c.shape_);
  if (w.kind != kind) w = WorldShape{};  // what this kind leaves unset stays as a fresh shape has it
  Vec3 p = pose.position;
  Quat q = pose.rotation;
  Vec3 s = glm::abs(pose.scale);
  w.kind = kind;
  w.center = offsetBy(p, q, s * c.center_);
  switch (kind) {
    case WorldShape::Kind::Box: {
      const auto& box = static_cast<const BoxCollider&>(c);
      w.axes = glm::mat3_cast(q);
      w.halfExtents = s * glm::abs(box.size()) * 0.5f;
      break;
    }
    case WorldShape::Kind::Sphere: {
      const auto& sphere = static_cast<const SphereCollider&>(c);
      w.radius = std::abs(sphere.radius()) * std::max({s.x, s.y, s.z});
      break;
    }
    case WorldShape::Kind::Capsule: {
      const auto& cap = static_cast<const CapsuleCollider&>(c);
      int k = std::clamp(cap.axis(), 0, 2);
      int across1 = k == 2 ? 0 : k + 1, across2 = k == 0 ? 2 : k - 1;  // (k + 1) % 3, (k + 2) % 3
      w.radius = std::abs(cap.radius()) * std::max(s[across1], s[across2]);
      float half = std::max(0.0f, std::abs(cap.height()) * s[k] * 0.5f - w.radius);
      Vec3 dir = axisOf(q, k);
      w.segA = w.center - dir * half;
      w.segB = w.center + dir * half;
      break;
    }
  }
}

void PhysicsSystem::updateSolidShape(ColliderRec& r) {
  const WorldShape& w = r.shape;
  Vec3 dims{0};
  int axis = 1;
  switch (w.kind) {
    case WorldShape::Kind::Box:
      dims = glm::max(w.halfExtents, Vec3(kMinDim));
      break;
    case WorldShape::Kind::Sphere:
      dims = {std::max(w.radius, kMinDim), 0, 0};
      break;
    case WorldShape::Kind::Capsule:
      axis = std::clamp(static_cast<const CapsuleCollider*>(r.collider)->axis(), 0, 2);
      dims = {std::max(w.radius, kMinDim), std::max(glm::length(w.segB - w.segA) * 0.5f, kMinDim), 0};
      break;
  }
  if (r.solidShape && dims == r.solidDims && axis == r.solidAxis) return;
  bool fresh = !r.solidShape || axis != r.solidAxis;
  if (fresh && r.body >= 0) {
    // The compound still points at the old shape: let the body rebuild without it.
    BodyRec& b = bodies_[static_cast<std::size_t>(r.body)];
    int self = r.collider->slot_;
    std::erase(b.children, self);
    r.body = -1;
    rebuildCompound(b);
  }
  if (fresh && r.staticInWorld) {
    dynamics_->removeCollisionObject(r.staticObject.get());
    r.staticInWorld = false;
  }
  switch (w.kind) {
    case WorldShape::Kind::Box: {
      if (fresh) r.solidShape = std::make_unique<btBoxShape>(btVector3(1, 1, 1));
      auto* box = static_cast<btBoxShape*>(r.solidShape.get());
      box->setLocalScaling(toBt(dims));
      // The margin lies inside the box; thin boxes need a thinner one.
      float minHalf = std::min({dims.x, dims.y, dims.z});
      box->setMargin(std::min(0.04f, minHalf * 0.5f));
      break;
    }
    case WorldShape::Kind::Sphere:
      if (fresh) r.solidShape = std::make_unique<btSphereShape>(1.0f);
      static_cast<btSphereShape*>(r.solidShape.get())->setUnscaledRadius(dims.x);
      break;
    case WorldShape::Kind::Capsule: {
      if (fresh) {
        if (axis == 0) r.solidShape = std::make_unique<btCapsuleShapeX>(1.0f, 2.0f);
        else if (axis == 2) r.solidShape = std::make_unique<btCapsuleShapeZ>(1.0f, 2.0f);
        else r.solidShape = std::make_unique<btCapsuleShape>(1.0f, 2.0f);
      }
      Vec3 scaling(dims.x);
      scaling[axis] = dims.y;
      r.solidShape->setLocalScaling(toBt(scaling));
      break;
    }
  }
  if (r.staticObject) r.staticObject->setCollisionShape(r.solidShape.get());
  r.solidDims = dims;
  r.solidAxis = axis;
  r.solidChanged = true;
}

btTransform PhysicsSystem::childTransform(const BodyRec& b, const ColliderRec& r) const {
  const Transform& bt = b.rb->transform();
  Quat inv = glm::conjugate(bt.rotation());
  Vec3 origin = inv * (r.shape.center - bt.position());
  return btTransform(toBt(inv * r.rotation), toBt(origin));
}

void PhysicsSystem::rebuildCompound(BodyRec& b) {
  b.childrenStale = false;
  btCompoundShape& comp = *b.compound;
  while (comp.getNumChildShapes() > 0) comp.removeChildShapeByIndex(comp.getNumChildShapes() - 1);
  for (int k : b.children) {
    ColliderRec& r = colliders_[static_cast<std::size_t>(k)];
    comp.addChildShape(childTransform(b, r), r.solidShape.get());
    r.solidChanged = false;
  }
  if (b.children.empty()) comp.addChildShape(btTransform::getIdentity(), b.placeholder.get());
  comp.recalculateLocalAabb();
  applyMassProps(b);
  // Pairs were made with the old shape's bounds and layer.
  if (b.live) {
    setBodyLive(b, false);
    setBodyLive(b, true);
  }
}

void PhysicsSystem::applyMassProps(BodyRec& b) {
  btRigidBody& body = *b.body;
  RigidBody& rb = *b.rb;
  if (rb.kinematic_) {
    body.setMassProps(0, btVector3(0, 0, 0));
    // Kinematic, not static: it still moves, and Bullet sees that it does.
    body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                           btCollisionObject::CF_KINEMATIC_OBJECT);
  } else {
    btVector3 inertia(0, 0, 0);
    b.compound->calculateLocalInertia(rb.mass_, inertia);
    body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setMassProps(rb.mass_, inertia);
  }
  body.updateInertiaTensor();
  b.kinematicNow = rb.kinematic_;
  b.kinematicSet = true;
  b.appliedMass = rb.mass_;
}

void PhysicsSystem::setBodyLive(BodyRec& b, bool live) {
  if (b.live == live) return;
  b.live = live;
  btBroadphaseProxy* proxy = b.body->getBroadphaseHandle();
  if (!proxy) return;
  if (!live) {
    broadphase_->getOverlappingPairCache()->removeOverlappingPairsContainingProxy(proxy, dispatcher_.get());
  } else {
    btVector3 mn, mx;
    b.body->getCollisionShape()->getAabb(b.body->getWorldTransform(), mn, mx);
    broadphase_->setAabbForceUpdate(proxy, mn, mx, dispatcher_.get());
  }
}

void PhysicsSystem::setStaticLive(ColliderRec& r, bool live) {
  if (r.staticLive == live) return;
  r.staticLive = live;
  if (!r.staticInWorld) return;
  btBroadphaseProxy* proxy = r.staticObject->getBroadphaseHandle();
  if (!live) {
    broadphase_->getOverlappingPairCache()->removeOverlappingPairsContainingProxy(proxy, dispatcher_.get());
  } else {
    btVector3 mn, mx;
    r.staticObject->getCollisionShape()->getAabb(r.staticObject->getWorldTransform(), mn, mx);
    broadphase_->setAabbForceUpdate(proxy, mn, mx, dispatcher_.get());
  }
}

// ---- the step ----

void PhysicsSystem::syncCollidersBeforeStep() {
  // Nothing here moves a transform, so a parent's pose holds for the whole pass.
  ParentPoses poses;
  // findBodySlot with the answer for the last object asked kept: siblings (a
  // fighter's sight and hit box) ask it again of their common parent.
  const GameObject* asked = nullptr;
  int answer = -1;
  auto bodySlotFrom = [this, &asked, &answer](const GameObject* g) {
    for (const GameObject* from = g; g; g = g->parent()) {
      if (g == asked) return answer;
      if (const RigidBody* rb = g->getComponent<RigidBody>()) {
        if (rb->slot_ >= 0 && rb->system_ == this) {
          asked = from;
          answer = rb->slot_;
          return answer;
        }
      }
    }
    return -1;
  };
  for (std::size_t i = 0; i < colliders_.size(); ++i) {
    ColliderRec& r = colliders_[i];
    if (!r.collider) continue;
    Collider& c = *r.collider;
    r.eligible = c.isActiveAndEnabled();
    r.off = false;
    r.object = &c.gameObject();
    r.creation = c.creationOrder();
    r.epoch = c.epoch_;
    r.mask = c.mask_;
    r.layer = c.layer_;
    r.trigger = c.trigger_;
    Pose pose = poses.of(c.gameObject());
    placeShape(c, pose, r.shape);
    r.rotation = pose.rotation;
    r.anyBody = bodySlotFrom(&c.gameObject());
    assert(r.anyBody == findBodySlot(c));
    if (c.trigger_) {
      if (r.body >= 0) {
        BodyRec& b = bodies_[static_cast<std::size_t>(r.body)];
        std::erase(b.children, static_cast<int>(i));
        r.body = -1;
        rebuildCompound(b);
      }
      if (r.staticInWorld) {
        setStaticLive(r, false);
        dynamics_->removeCollisionObject(r.staticObject.get());
        r.staticInWorld = false;
      }
      continue;
    }
    updateSolidShape(r);
    if (r.anyBody < 0) {
      if (r.body >= 0) {
        BodyRec& b = bodies_[static_cast<std::size_t>(r.body)];
        std::erase(b.children, static_cast<int>(i));
        r.body = -1;
        rebuildCompound(b);
      }
      if (!r.staticObject) {
        r.staticObject = std::make_unique<btCollisionObject>();
        r.staticObject->setCollisionShape(r.solidShape.get());
        r.staticObject->setUserIndex(static_cast<int>(i));
        r.staticObject->setUserIndex2(kStaticObject);
      }
      if (r.shape.center != r.staticCenter || r.rotation != r.staticRotation) {
        r.staticObject->setWorldTransform(btTransform(toBt(r.rotation), toBt(r.shape.center)));
        r.staticCenter = r.shape.center;
        r.staticRotation = r.rotation;
      }
      if (!r.staticInWorld) {
        r.staticLive = r.eligible;
        dynamics_->addCollisionObject(r.staticObject.get());
        r.staticInWorld = true;
      }
      setStaticLive(r, r.eligible);
    } else {
      if (r.staticInWorld) {
        setStaticLive(r, false);
        dynamics_->removeCollisionObject(r.staticObject.get());
        r.staticInWorld = false;
      }
      if (r.eligible) bodies_[static_cast<std::size_t>(r.anyBody)].wanted.push_back(static_cast<int>(i));
    }
  }
}

bool PhysicsSystem::syncBodiesBeforeStep(float dt) {
  bool anyDynamic = false;
  for (BodyRec& b : bodies_) {
    if (!b.rb) continue;
    RigidBody& rb = *b.rb;
    btRigidBody& body = *b.body;
    if (b.wanted != b.children) {
      for (int k : b.children) colliders_[static_cast<std::size_t>(k)].body = -1;
      b.children.swap(b.wanted);
      for (int k : b.children) colliders_[static_cast<std::size_t>(k)].body = rb.slot_;
      rebuildCompound(b);
    } else if (rb.kinematic_) {
      b.childrenStale = true;  // Bullet's business only: after the loop, if it runs
    } else {
      refreshChildren(b);
    }
    b.wanted.clear();

    GameObject& g = rb.gameObject();
    bool active = !rb.isDestroyed() && g.activeInHierarchy();
    int layer = b.children.empty() ? 0 : colliders_[static_cast<std::size_t>(b.children[0])].collider->layer_;
    std::uint32_t mask =
        b.children.empty() ? kAllLayers : colliders_[static_cast<std::size_t>(b.children[0])].collider->mask_;
    if (layer != b.layer || mask != b.mask) {
      setBodyLive(b, false);  // pairs were admitted under the old layer
      b.layer = layer;
      b.mask = mask;
    }
    setBodyLive(b, active && !b.children.empty());
    if (!active) {
      body.forceActivationState(DISABLE_SIMULATION);
      continue;
    }
    if (body.getActivationState() == DISABLE_SIMULATION) body.forceActivationState(DISABLE_DEACTIVATION);
    if (!b.kinematicSet || b.kinematicNow != rb.kinematic_ || b.appliedMass != rb.mass_) {
      bool flipped = b.kinematicSet && b.kinematicNow != rb.kinematic_;
      applyMassProps(b);
      if (flipped && b.live) {
        setBodyLive(b, false);  // its pairs were admitted as the other kind
        setBodyLive(b, true);
      }
    }
    anyDynamic = anyDynamic || !rb.kinematic_;

    if (rb.kinematic_) {
      // Bullet sees a kinematic body only in a step it runs, for a dynamic
      // body: told where it is after the loop, once one is known to run.
      b.pushedVelocity = Vec3(0);
      b.written = false;
      kinematicToWrite_.push_back(rb.slot_);
    } else {
      Vec3 p = g.transform().position();
      Quat q = g.transform().rotation();
      if (!b.written || p != b.writtenPos || q != b.writtenRot) {
        // Moved by game code since the last step: a teleport.
        btTransform t(toBt(q), toBt(p));
        body.setWorldTransform(t);
        body.setInterpolationWorldTransform(t);
        b.writtenPos = p;
        b.writtenRot = q;
        b.written = true;
      }
      body.setLinearVelocity(toBt(rb.velocity_));
      // What the body would move by this step: a body at rest on the ground presses on it too.
      b.pushedVelocity = rb.velocity_ + (rb.force_ / rb.mass_ + (rb.useGravity_ ? gravity_ : Vec3(0))) * dt;
      body.setAngularFactor(rb.freezeRotation_ ? 0.0f : 1.0f);
      body.setLinearFactor(rb.freezePositionY_ ? btVector3(1, 0, 1) : btVector3(1, 1, 1));
      body.setAngularVelocity(rb.freezeRotation_ ? btVector3(0, 0, 0) : toBt(rb.angularVelocity_));
      body.setGravity(rb.useGravity_ ? toBt(gravity_) : btVector3(0, 0, 0));
      body.applyCentralForce(toBt(rb.force_));
    }
    rb.force_ = Vec3(0);
  }
  if (anyDynamic) {
    for (int slot : kinematicToWrite_) {
      BodyRec& b = bodies_[static_cast<std::size_t>(slot)];
      if (b.childrenStale) refreshChildren(b);
      const Transform& t = b.rb->gameObject().transform();
      Vec3 p = t.position();
      Quat q = t.rotation();
      b.body->setWorldTransform(btTransform(toBt(q), toBt(p)));
      b.body->setLinearVelocity(btVector3(0, 0, 0));
      b.body->setAngularVelocity(btVector3(0, 0, 0));
      b.writtenPos = p;
      b.writtenRot = q;
      b.written = true;
    }
  }
  kinematicToWrite_.clear();
  return anyDynamic;
}

void PhysicsSystem::refreshChildren(BodyRec& b) {
  bool changed = false;
  for (int n = 0; n < static_cast<int>(b.children.size()); ++n) {
    ColliderRec& r = colliders_[static_cast<std::size_t>(b.children[static_cast<std::size_t>(n)])];
    btTransform t = childTransform(b, r);
    const btTransform& old = b.compound->getChildTransform(n);
    if (r.solidChanged || t.getOrigin() != old.getOrigin() || t.getBasis() != old.getBasis()) {
      b.compound->updateChildTransform(n, t, false);
      r.solidChanged = false;
      changed = true;
    }
  }
  if (changed) {
    b.compound->recalculateLocalAabb();
    applyMassProps(b);
  }
  b.childrenStale = false;
}

void PhysicsSystem::readBodiesAfterStep() {
  for (BodyRec& b : bodies_) {
    if (!b.rb || b.rb->kinematic_) continue;
    RigidBody& rb = *b.rb;
    GameObject& g = rb.gameObject();
    if (rb.isDestroyed() || !g.activeInHierarchy()) continue;
    const btTransform& t = b.body->getWorldTransform();
    Transform& tr = g.transform();
    tr.setPosition(toGlm(t.getOrigin()));
    if (!rb.freezeRotation_) tr.setRotation(toGlm(t.getRotation()));
    b.writtenPos = tr.position();
    b.writtenRot = tr.rotation();
    rb.velocity_ = toGlm(b.body->getLinearVelocity());
    rb.angularVelocity_ = toGlm(b.body->getAngularVelocity());
  }
}

void PhysicsSystem::collectBlocking(bool stepped) {
  for (BodyRec& b : bodies_)
    if (b.rb) {
      b.rb->blockedBy_ = b.rb->slidInto_;
      b.rb->slidInto_ = 0;
    }
  if (!stepped) return;  // the manifolds are from an older step
  auto layerOf = [this](const btCollisionObject* o) {
    auto slot = static_cast<std::size_t>(o->getUserIndex());
    if (o->getUserIndex2() == kStaticObject) return colliders_[slot].collider->layer_;
    return bodies_[slot].layer;
  };
  int n = dispatcher_->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const btCollisionObject* a = m->getBody0();
    const btCollisionObject* b = m->getBody1();
    BodyRec* ba = a->getUserIndex2() == kBodyObject ? &bodies_[static_cast<std::size_t>(a->getUserIndex())] : nullptr;
    BodyRec* bb = b->getUserIndex2() == kBodyObject ? &bodies_[static_cast<std::size_t>(b->getUserIndex())] : nullptr;
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      if (pt.getDistance() > kTouching) continue;
      Vec3 normal = toGlm(pt.m_normalWorldOnB);  // from b toward a
      if (ba && ba->rb && glm::dot(ba->pushedVelocity, normal) < -1e-3f) ba->rb->blockedBy_ |= layerBit(layerOf(b));
      if (bb && bb->rb && glm::dot(bb->pushedVelocity, normal) > 1e-3f) bb->rb->blockedBy_ |= layerBit(layerOf(a));
    }
  }
}

void PhysicsSystem::updateRanks() {
  if (!ranksDirty_) return;
  byCreation_.clear();
  for (std::size_t i = 0; i < colliders_.size(); ++i)
    if (colliders_[i].collider) byCreation_.push_back(static_cast<int>(i));
  std::sort(byCreation_.begin(), byCreation_.end(), [this](int a, int b) {
    return colliders_[static_cast<std::size_t>(a)].collider->creationOrder() <
           colliders_[static_cast<std::size_t>(b)].collider->creationOrder();
  });
  roomFor(rankOf_, colliders_.size());
  rankOf_.assign(colliders_.size(), 0);
  for (std::size_t k = 0; k < byCreation_.size(); ++k)
    rankOf_[static_cast<std::size_t>(byCreation_[k])] = static_cast<std::uint32_t>(k);
  ranksDirty_ = false;
  ranksMoved_ = true;
}

bool PhysicsSystem::goneSinceStep(int slot) const {
  const Collider* c = colliders_[static_cast<std::size_t>(slot)].collider;
  return !c || c->creationOrder() != sides_[static_cast<std::size_t>(slot)].creation;
}

void PhysicsSystem::diffPairs() {
  // The pairs are put in runs by their earlier rank, one stable counting
  // pass that keeps only the later rank (a run's earlier one is its own).
  // While every rank holds the collider it held last step, that is all the
  // diff needs: each rank's last partners are marked and this step's looked
  // up. Otherwise a pass by the later rank first sorts each run too, and the
  // two steps' pairs are merged by creation order. Delivery and the lists
  // sort what they take from an unsorted run.
  std::size_t ranks = byCreation_.size();
  roomFor(startLo_, ranks + 1);
  startLo_.assign(ranks + 1, 0);
  roomFor(startHi_, ranks + 1);
  startHi_.assign(ranks + 1, 0);
  for (const RankPair& p : found_) {
    ++startLo_[p.lo + 1];
    ++startHi_[p.hi + 1];
  }
  for (std::size_t r = 0; r < ranks; ++r) {
    startLo_[r + 1] += startLo_[r];
    startHi_[r + 1] += startHi_[r];
  }
  std::size_t count = found_.size();
  // The last step's partners move aside; their buffer takes this step's.
  lastPartners_.swap(partners_);
  roomFor(partners_, count);
  partners_.resize(count);
  // Each pass writes all over its output: where a pair a few ahead will go
  // is fetched early (near enough, though the cursor moves meanwhile).
  constexpr std::size_t kAhead = 8;
  const bool merge = ranksMoved_;
  if (merge) {
    roomFor(byLater_, count);
    byLater_.resize(count);
    roomFor(rankCursor_, ranks);
    rankCursor_.assign(startHi_.begin(), startHi_.end() - 1);
    for (std::size_t i = 0; i < count; ++i) {
      if (i + kAhead < count) __builtin_prefetch(&byLater_[rankCursor_[found_[i + kAhead].hi]], 1);
      const RankPair& p = found_[i];
      byLater_[rankCursor_[p.hi]++] = p;
    }
    found_.swap(byLater_);
    if (!runsSorted_) {
      // The merge walks the last step's pairs in order.
      for (std::size_t r = 0; r + 1 < prevStartLo_.size(); ++r)
        std::sort(lastPartners_.begin() + prevStartLo_[r], lastPartners_.begin() + prevStartLo_[r + 1]);
    }
  }
  roomFor(rankCursor_, ranks);
  rankCursor_.assign(startLo_.begin(), startLo_.end() - 1);
  for (std::size_t i = 0; i < count; ++i) {
    if (i + kAhead < count) __builtin_prefetch(&partners_[rankCursor_[found_[i + kAhead].lo]], 1);
    const RankPair& p = found_[i];
    partners_[rankCursor_[p.lo]++] = p.hi;
  }

  // A pair is new unless the last step had it (by both sides' creation
  // orders) with the same epochs on both sides. The outcome is too irregular
  // to branch on.
  roomFor(entered_, count);
  roomFor(heard_, count);
  if (entered_.size() < count) entered_.resize(count);
  if (heard_.size() < count) heard_.resize(count);
  std::size_t entered = 0, heard = 0;
  const std::uint8_t* listens = listensOfRank_.data();
  const std::uint32_t* before = lastPartners_.data();
  const std::uint32_t* now = partners_.data();
  if (!ranksMoved_) {
    // Every rank holds the collider it held last step: pairs compare by rank,
    // and only an epoch can have changed.
    roomFor(sameEpoch_, ranks);
    sameEpoch_.resize(ranks);
    for (std::size_t r = 0; r < ranks; ++r) sameEpoch_[r] = keyOfRank_[r].epoch == prevKeyOfRank_[r].epoch;
    // Both steps' pairs run by the earlier rank: per rank, its last partners
    // are marked in a flag per rank and this step's are looked up. No walk
    // whose length hangs on the data, as a merge's does.
    assert(prevStartLo_.size() == ranks + 1 && "the last step's runs are of these ranks");
    // A mark is a number no earlier rank of this diff, nor an earlier diff,
    // wrote: nothing needs taking back.
    if (marked_.size() < ranks || markBase_ > ~std::uint32_t{0} - ranks - 1) {
      roomFor(marked_, ranks);
      marked_.assign(std::max(marked_.size(), ranks), 0);
      markBase_ = 0;
    }
    std::uint32_t* mark = marked_.data();
    for (std::size_t r = 0; r < ranks; ++r) {
      std::uint32_t from = startLo_[r], to = startLo_[r + 1];
      std::uint8_t listen = listens[r];
      if (!listen) {
        // Most runs are of colliders nobody listens to (sights and bodies):
        // only a partner's listener can make a pair of theirs heard. Which of
        // their pairs are new waits for a callback that adds a listener.
        std::uint8_t any = 0;
        for (std::uint32_t i = from; i < to; ++i) any |= listens[now[i]];
        if (!any) continue;
      }
      const std::uint32_t stamp = markBase_ + static_cast<std::uint32_t>(r) + 1;
      for (std::uint32_t j = prevStartLo_[r]; j < prevStartLo_[r + 1]; ++j) mark[before[j]] = stamp;
      std::uint8_t same = sameEpoch_[r];
      auto lo = static_cast<std::uint32_t>(r);
      for (std::uint32_t i = from; i < to; ++i) {
        std::uint32_t hi = now[i];
        bool seen = (mark[hi] == stamp) & same & sameEpoch_[hi];
        heard_[heard] = {lo, hi};
        heard += static_cast<std::size_t>(!seen && (listen | listens[hi]));
      }
    }
    markBase_ += static_cast<std::uint32_t>(ranks);
  } else {
    // The last step's pairs in order, each by its sides' creation orders;
    // past the last, a key above any pair's.
    std::size_t lastRanks = prevStartLo_.empty() ? 0 : prevStartLo_.size() - 1;
    std::size_t beforeRank = 0, beforeAt = 0;
    auto settle = [&] {
      while (beforeRank < lastRanks && beforeAt == prevStartLo_[beforeRank + 1]) ++beforeRank;
    };
    auto beforeKey = [&]() -> std::uint64_t {
      if (beforeRank >= lastRanks) return ~std::uint64_t{0};
      return (std::uint64_t{prevKeyOfRank_[beforeRank].creation} << 32) | prevKeyOfRank_[before[beforeAt]].creation;
    };
    settle();
    std::uint64_t lastKey = beforeKey();
    for (std::size_t r = 0; r < ranks; ++r) {
      auto lo = static_cast<std::uint32_t>(r);
      for (std::uint32_t i = startLo_[r], to = startLo_[r + 1]; i < to; ++i) {
        std::uint32_t hi = now[i];
        std::uint64_t key = (std::uint64_t{keyOfRank_[lo].creation} << 32) | keyOfRank_[hi].creation;
        while (lastKey < key) {
          ++beforeAt;
          settle();
          lastKey = beforeKey();
        }
        bool seen = lastKey == key && prevKeyOfRank_[beforeRank].epoch == keyOfRank_[lo].epoch &&
                    prevKeyOfRank_[before[beforeAt]].epoch == keyOfRank_[hi].epoch;
        entered_[entered] = {lo, hi};
        entered += !seen;
        heard_[heard] = {lo, hi};
        heard += static_cast<std::size_t>(!seen && (listens[lo] | listens[hi]));
      }
    }
  }
  if (!merge) {
    // Delivery goes in (earlier, later) order; within a run the pairs are as found.
    auto later = [](const RankPair& x, const RankPair& y) { return x.hi < y.hi; };
    for (std::size_t from = 0, to = 0; from < heard; from = to) {
      std::uint32_t lo = heard_[from].lo;
      for (to = from + 1; to < heard && heard_[to].lo == lo; ++to) {
      }
      sortShort(heard_.data() + from, heard_.data() + to, later);
    }
  }
  runsSorted_ = merge;
  enteredKnown_ = ranksMoved_;
  ranksMoved_ = false;
  enterCount_ = entered;
  heardCount_ = heard;
  // The last step's runs stay until delivery is over, for findEntered.
  lastStartLo_.swap(prevStartLo_);
  roomFor(prevStartLo_, ranks + 1);
  prevStartLo_.assign(startLo_.begin(), startLo_.end());
  prevKeyOfRank_.swap(keyOfRank_);
}

void PhysicsSystem::findEntered() {
  // Every new pair, heard or not, as the diff would have listed them: this
  // step's partners are in partners_, the last step's still in lastPartners_
  // with their runs in lastStartLo_.
  if (enteredKnown_) return;
  enteredKnown_ = true;
  std::size_t ranks = byCreation_.size();
  assert(lastStartLo_.size() == ranks + 1 && startLo_.size() == ranks + 1);
  if (markBase_ > ~std::uint32_t{0} - ranks - 1) {
    marked_.assign(marked_.size(), 0);
    markBase_ = 0;
  }
  std::uint32_t* mark = marked_.data();
  const std::uint32_t* before = lastPartners_.data();
  std::size_t entered = 0;
  for (std::size_t r = 0; r < ranks; ++r) {
    const std::uint32_t stamp = markBase_ + static_cast<std::uint32_t>(r) + 1;
    for (std::uint32_t j = lastStartLo_[r]; j < lastStartLo_[r + 1]; ++j) mark[before[j]] = stamp;
    std::uint8_t same = sameEpoch_[r];
    for (std::uint32_t i = startLo_[r], to = startLo_[r + 1]; i < to; ++i) {
      std::uint32_t hi = partners_[i];
      bool seen = (mark[hi] == stamp) & same & sameEpoch_[hi];
      entered_[entered] = {static_cast<std::uint32_t>(r), hi};
      entered += !seen;
    }
  }
  markBase_ += static_cast<std::uint32_t>(ranks);
  enterCount_ = entered;
}

void PhysicsSystem::buildLists(bool all) {
  // From the step's sorted pairs, in one pass: a list is its earlier partners,
  // gathered as their runs go by, then its later ones, its own run. Freed
  // colliders go in too: a list drops them when read.
  std::size_t n = colliders_.size();
  roomFor(asked_, n);
  asked_.resize(n, 0);
  auto wants = [&](int s) { return all || asked_[static_cast<std::size_t>(s)]; };
  auto earlierCount = [&](std::size_t r) { return static_cast<int>(startHi_[r + 1] - startHi_[r]); };
  auto laterCount = [&](std::size_t r) { return static_cast<int>(startLo_[r + 1] - startLo_[r]); };
  roomFor(adjLen_, n);
  adjLen_.assign(n, 0);
  roomFor(adjStart_, n);
  adjStart_.assign(n, 0);
  // What the pass needs of each rank, side by side: read once per pair.
  std::size_t ranks = byCreation_.size();
  roomFor(listSides_, ranks);
  listSides_.resize(ranks);
  int acc = 0;
  for (std::size_t r = 0; r < ranks; ++r) {
    int s = byCreation_[r];
    auto i = static_cast<std::size_t>(s);
    listSides_[r] = {sides_[i].collider, s, -1};
    if (!wants(s)) continue;
    adjStart_[i] = listSides_[r].cursor = acc;
    adjLen_[i] = earlierCount(r) + laterCount(r);
    acc += adjLen_[i];
  }
  roomFor(adjacency_, static_cast<std::size_t>(acc));
  adjacency_.resize(static_cast<std::size_t>(acc));
  roomFor(adjSlot_, static_cast<std::size_t>(acc));
  adjSlot_.resize(static_cast<std::size_t>(acc));
  ListSide* side = listSides_.data();
  for (std::size_t r = 0; r < ranks; ++r) {
    std::uint32_t from = startLo_[r], to = startLo_[r + 1];
    if (from == to) continue;
    const ListSide loSide = side[r];
    bool wantLo = loSide.cursor >= 0;
    // Its earlier partners came first, from the runs before this one.
    auto later = static_cast<std::size_t>(adjStart_[static_cast<std::size_t>(loSide.slot)] + earlierCount(r));
    const std::uint32_t* run = partners_.data() + from;
    if (wantLo && !runsSorted_ && !std::is_sorted(run, run + (to - from))) {
      // Its list holds its later partners in creation order: the run sorted.
      roomFor(sortedRun_, to - from);
      sortedRun_.assign(partners_.begin() + from, partners_.begin() + to);
      sortShort(sortedRun_.data(), sortedRun_.data() + sortedRun_.size(), std::less<std::uint32_t>());
      run = sortedRun_.data();
    }
    for (std::uint32_t j = 0; j < to - from; ++j) {
      ListSide& hi = side[run[j]];
      if (hi.cursor >= 0) {
        auto k = static_cast<std::size_t>(hi.cursor++);
        adjacency_[k] = loSide.collider;
        adjSlot_[k] = loSide.slot;
      }
      if (wantLo) {
        adjacency_[later] = hi.collider;
        adjSlot_[later] = hi.slot;
        ++later;
      }
    }
  }
  roomFor(listedAt_, n);
  listedAt_.assign(n, removalsAtStep_);
  listedAll_ = all;
}

void PhysicsSystem::findOverlaps() {
  updateRanks();
  grid_.clear();
  roomFor(sides_, colliders_.size());
  sides_.resize(colliders_.size());
  roomFor(probes_, colliders_.size());
  probes_.resize(colliders_.size());
  roomFor(keyOfRank_, byCreation_.size());
  keyOfRank_.resize(byCreation_.size());
  roomFor(listensOfRank_, byCreation_.size());
  listensOfRank_.assign(byCreation_.size(), 0);
  roomFor(hears_, colliders_.size());
  hears_.resize(colliders_.size());
  listensAt_ = world_.impl().nextComponentOrder;
  for (std::size_t i = 0; i < colliders_.size(); ++i) {
    ColliderRec& r = colliders_[i];
    if (!r.collider || !r.eligible) continue;
    if (r.anyBody >= 0) {
      const BodyRec& b = bodies_[static_cast<std::size_t>(r.anyBody)];
      // The step moved it. (The sync left kinematicNow as the body says, if it is active.)
      if (b.rb && !b.kinematicNow) r.shape = worldShapeOf(*r.collider, &r.rotation);
    }
    // What a pair needs of each side, gathered once here rather than per candidate.
    sides_[i] = {r.collider, r.creation};
    assert(r.creation < (1ull << 32) && "creation order outgrew the pair key");
    keyOfRank_[rankOf_[i]] = {static_cast<std::uint32_t>(r.creation), r.epoch};
    listensOfRank_[rankOf_[i]] = hears(static_cast<int>(i), listensAt_);
    const WorldShape& w = r.shape;
    Probe& pr = probes_[i];
    pr.round = w.kind != WorldShape::Kind::Box;
    pr.sphere = w.kind == WorldShape::Kind::Sphere;
    pr.a = pr.sphere ? w.center : w.segA;
    pr.ab = pr.sphere ? glm::vec3(0) : w.segB - w.segA;
    pr.len2 = glm::dot(pr.ab, pr.ab);
    pr.radius = w.radius;
    // Bodies by slot with the top bit set, which no object's address has.
    pr.owner = r.anyBody >= 0 ? (std::uint64_t{1} << 63) | static_cast<std::uint64_t>(r.anyBody)
                              : reinterpret_cast<std::uintptr_t>(r.object);
    pr.rank = rankOf_[i];
    grid_.add(static_cast<int>(i), boundsOf(r.shape), r.layer, r.mask, r.trigger);
  }
  ExactTests tests(*this);
  grid_.findPairs(tests);
  std::size_t accepted = tests.accepted;
  roomFor(found_, accepted);
  found_.resize(accepted);
  diffPairs();
  removalsAtStep_ = removals_;
  buildLists(false);
}

void PhysicsSystem::ExactTests::take(int id, const int* others, std::size_t count) {
  // Appended without a branch on the outcome, which is too irregular to predict.
  std::vector<RankPair>& found = sys.found_;
  if (found.size() < accepted + count) {
    roomFor(found, accepted + count);
    found.resize(found.capacity());
  }
  RankPair* out = found.data() + accepted;
  const Probe* probes = sys.probes_.data();
  // A copy: the stores below could otherwise alias it and force reloads.
  const Probe pa = probes[static_cast<std::size_t>(id)];
  const WorldShape& shapeA = sys.colliders_[static_cast<std::size_t>(id)].shape;
  // The other sides are anywhere in probes_: fetched a few ahead.
  constexpr std::size_t kAhead = 16;
  std::size_t k = 0;
  if (pa.round && !pa.sphere) {
    // A capsule (a walker's body) against what it found, mostly sights: its
    // core's part of the sums stays in registers for the whole batch.
    const Lanes coreA = lanesOf(pa.a), coreAB = lanesOf(pa.ab);
    auto one = [&](std::size_t c) {
      const Probe& pb = probes[static_cast<std::size_t>(others[c])];
      bool ok = pa.owner != pb.owner;
      if (pb.sphere) {
        float rr = pb.radius + pa.radius;
        ok = ok & (sphereToCore2(pb, coreA, coreAB, pa.len2) < rr * rr);
      } else if (ok) {
        ok = overlaps(shapeA, sys.colliders_[static_cast<std::size_t>(others[c])].shape);
      }
      out[k] = {std::min(pa.rank, pb.rank), std::max(pa.rank, pb.rank)};
      k += ok;
    };
    std::size_t c = 0;
#if defined(__SSE2__)
    // Four spheres at a time, a lane each: the same sums as sphereToCore2,
    // in the same order, so each lane's outcome is the same to the bit.
    const __m128 ax = _mm_set1_ps(pa.a.x), ay = _mm_set1_ps(pa.a.y), az = _mm_set1_ps(pa.a.z);
    const __m128 abx = _mm_set1_ps(pa.ab.x), aby = _mm_set1_ps(pa.ab.y), abz = _mm_set1_ps(pa.ab.z);
    const __m128 len2 = _mm_set1_ps(pa.len2), radiusA = _mm_set1_ps(pa.radius);
    const __m128 zero = _mm_setzero_ps(), unit = _mm_set1_ps(1.0f);
    const bool hasCore = pa.len2 > 0;
    for (; c + 4 <= count; c += 4) {
      if (c + kAhead + 4 <= count)
        for (std::size_t j = 0; j < 4; ++j)
          __builtin_prefetch(&probes[static_cast<std::size_t>(others[c + kAhead + j])]);
      const Probe* pb[4];
      for (std::size_t j = 0; j < 4; ++j) pb[j] = &probes[static_cast<std::size_t>(others[c + j])];
      if (!(pb[0]->sphere & pb[1]->sphere & pb[2]->sphere & pb[3]->sphere)) {
        for (std::size_t j = 0; j < 4; ++j) one(c + j);
        continue;
      }
      // Centre and radius of each, turned into a lane per sphere.
      static_assert(offsetof(Probe, radius) == 3 * sizeof(float));
      __m128 x = _mm_loadu_ps(&pb[0]->a.x), y = _mm_loadu_ps(&pb[1]->a.x);
      __m128 z = _mm_loadu_ps(&pb[2]->a.x), r = _mm_loadu_ps(&pb[3]->a.x);
      _MM_TRANSPOSE4_PS(x, y, z, r);
      __m128 dx = _mm_sub_ps(x, ax), dy = _mm_sub_ps(y, ay), dz = _mm_sub_ps(z, az);
      __m128 t = zero;
      if (hasCore) {
        __m128 along = _mm_add_ps(_mm_add_ps(_mm_mul_ps(dx, abx), _mm_mul_ps(dy, aby)), _mm_mul_ps(dz, abz));
        t = _mm_min_ps(unit, _mm_max_ps(zero, _mm_div_ps(along, len2)));
      }
      __m128 ex = _mm_sub_ps(x, _mm_add_ps(ax, _mm_mul_ps(abx, t)));
      __m128 ey = _mm_sub_ps(y, _mm_add_ps(ay, _mm_mul_ps(aby, t)));
      __m128 ez = _mm_sub_ps(z, _mm_add_ps(az, _mm_mul_ps(abz, t)));
      __m128 d2 = _mm_add_ps(_mm_add_ps(_mm_mul_ps(ex, ex), _mm_mul_ps(ey, ey)), _mm_mul_ps(ez, ez));
      __m128 rr = _mm_add_ps(r, radiusA);
      auto near = static_cast<unsigned>(_mm_movemask_ps(_mm_cmplt_ps(d2, _mm_mul_ps(rr, rr))));
      for (std::size_t j = 0; j < 4; ++j) {
        bool ok = ((near >> j) & 1u) & (pa.owner != pb[j]->owner);
        out[k] = {std::min(pa.rank, pb[j]->rank), std::max(pa.rank, pb[j]->rank)};
        k += ok;
      }
    }
#endif
    for (; c < count; ++c) {
      if (c + kAhead < count) __builtin_prefetch(&probes[static_cast<std::size_t>(others[c + kAhead])]);
      one(c);
    }
    accepted += k;
    return;
  }
  for (std::size_t c = 0; c < count; ++c) {
    if (c + kAhead < count) __builtin_prefetch(&probes[static_cast<std::size_t>(others[c + kAhead])]);
    const Probe& pb = probes[static_cast<std::size_t>(others[c])];
    // One body never meets itself, nor one object (which has one body at most).
    bool ok = pa.owner != pb.owner;
    if (pa.round & pb.round & (pa.sphere | pb.sphere)) {
      // A sphere and a sphere or capsule: the same sums as shapes.cpp's
      // pointSegmentDistance2, with the segment's part of them done once.
      const Probe& ball = pa.sphere ? pa : pb;
      const Probe& core = pa.sphere ? pb : pa;
      float rr = ball.radius + core.radius;
      float t = core.len2 > 0 ? clamp01(glm::dot(ball.a - core.a, core.ab) / core.len2) : 0.0f;
      glm::vec3 d = ball.a - (core.a + core.ab * t);
      ok = ok & (glm::dot(d, d) < rr * rr);
    } else if (ok) {
      ok = overlaps(shapeA, sys.colliders_[static_cast<std::size_t>(others[c])].shape);
    }
    out[k] = {std::min(pa.rank, pb.rank), std::max(pa.rank, pb.rank)};
    k += ok;
  }
  accepted += k;
}

bool PhysicsSystem::stillTakesPart(const Ref<Collider>& c) const {
  const Collider* p = c.get();
  return p && p->isActiveAndEnabled();
}

bool PhysicsSystem::hears(int slot, std::uint64_t now) {
  // A cached answer holds while no component has been added anywhere; one
  // destroyed since only costs the look in tell().
  std::uint64_t& h = hears_[static_cast<std::size_t>(slot)];
  if (h >> 1 == now) return h & 1;
  auto& list = WorldInternals::componentList(sides_[static_cast<std::size_t>(slot)].collider->gameObject());
  bool any = std::any_of(list.begin(), list.end(),
                         [](const auto& comp) { return !comp->isDestroyed() && comp->receivesTriggers(); });
  h = now << 1 | static_cast<std::uint64_t>(any);
  return any;
}

void PhysicsSystem::deliver() {
  delivered_.clear();
  const auto& impl = world_.impl();
  // The new pairs with a listener on either side, as the step found them;
  // once a callback adds a component anywhere, every new pair from there on
  // is looked at again, as the listener may be on it.
  std::size_t h = 0;
  for (; h < heardCount_ && impl.nextComponentOrder == listensAt_; ++h) deliverPair(heard_[h]);
  if (impl.nextComponentOrder == listensAt_) return;
  findEntered();
  auto rest = entered_.begin(), end = rest + static_cast<std::ptrdiff_t>(enterCount_);
  auto before = [](const RankPair& x, const RankPair& y) { return pairKey(x) < pairKey(y); };
  if (!runsSorted_) std::sort(rest, end, before);
  if (h > 0) rest = std::upper_bound(rest, end, heard_[h - 1], before);
  for (auto it = rest; it != end; ++it) {
    const RankPair p = *it;
    std::uint64_t now = impl.nextComponentOrder;
    if (!hears(byCreation_[p.lo], now) && !hears(byCreation_[p.hi], now)) continue;
    deliverPair(p);
  }
}

void PhysicsSystem::deliverPair(RankPair p) {
  int slotA = byCreation_[p.lo], slotB = byCreation_[p.hi];
  Enter e{sides_[static_cast<std::size_t>(slotA)].collider, sides_[static_cast<std::size_t>(slotB)].collider, slotA,
          slotB};
  Ref<Collider> a(e.a), b(e.b);
  // Both sides are checked before every call, as a callback may disable,
  // hide or destroy either; again only once one has run.
  bool bothTakePart = stillTakesPart(a) && stillTakesPart(b);
  if (!bothTakePart) return;
  TriggerContact record{a, b, ObjectRef(&e.a->gameObject()), ObjectRef(&e.b->gameObject())};
  bool any = false;
  bool called = false;  // since both sides were last checked
  auto takePart = [&] {
    if (called) bothTakePart = stillTakesPart(a) && stillTakesPart(b);
    called = false;
    return bothTakePart;
  };
  auto tell = [&](const Ref<Collider>& self, const Ref<Collider>& other) {
    if (!takePart()) return;
    auto& list = WorldInternals::componentList(self->gameObject());
    for (std::size_t i = 0; i < list.size(); ++i) {
      Component& c = *list[i];
      if (!c.receivesTriggers()) continue;
      if (!takePart()) return;
      if (c.isDestroyed()) continue;
      any = true;
      called = true;
      c.onTriggerEnter(*other.get());
    }
  };
  tell(a, b);
  tell(b, a);
  if (any) delivered_.push_back(record);
}

void PhysicsSystem::findOverlaps2D() {
  liveRects_.clear();
  for (Collider2D* c : rects_)
    if (c && c->isActiveAndEnabled()) liveRects_.push_back(c);
  scratch2D_.clear();
  for (std::size_t i = 0; i < liveRects_.size(); ++i) {
    for (std::size_t j = i + 1; j < liveRects_.size(); ++j) {
      Collider2D* a = liveRects_[i];
      Collider2D* b = liveRects_[j];
      Vec2 d = glm::abs(a->center_ - b->center_) * 2.0f;
      Vec2 span = glm::abs(a->size_) + glm::abs(b->size_);
      if (!(d.x < span.x && d.y < span.y)) continue;
      if (&a->gameObject() == &b->gameObject()) continue;
      if (a->creationOrder() > b->creationOrder()) std::swap(a, b);
      scratch2D_.push_back({(a->creationOrder() << 32) | b->creationOrder(), a->epoch_, b->epoch_, a, b});
    }
  }
  std::sort(scratch2D_.begin(), scratch2D_.end());
  diffSorted(scratch2D_, pairs2D_, enters2D_);
  pairs2D_.swap(scratch2D_);
}

void PhysicsSystem::deliver2D() {
  delivered2D_.clear();
  auto live = [](const Ref<Collider2D>& c) { return c.get() && c.get()->isActiveAndEnabled(); };
  for (const Pair2D& e : enters2D_) {
    Ref<Collider2D> a(e.a), b(e.b);
    if (!live(a) || !live(b)) continue;
    TriggerContact2D record{a, b, ObjectRef(&e.a->gameObject()), ObjectRef(&e.b->gameObject())};
    bool any = false;
    auto tell = [&](const Ref<Collider2D>& self, const Ref<Collider2D>& other) {
      if (!live(self) || !live(other)) return;
      auto& list = WorldInternals::componentList(self->gameObject());
      for (std::size_t i = 0; i < list.size(); ++i) {
        Component& c = *list[i];
        if (!c.receivesTriggers2D()) continue;
        if (!live(self) || !live(other)) return;
        if (c.isDestroyed()) continue;
        any = true;
        c.onTriggerEnter2D(*other.get());
      }
    };
    tell(a, b);
    tell(b, a);
    if (any) delivered2D_.push_back(record);
  }
}

void PhysicsSystem::step(double dt) {
  delivered_.clear();
  delivered2D_.clear();
  times_ = {};
  if (dt <= 0) return;  // time stands still: nothing moves and no overlap starts or ends
  using Clock = std::chrono::steady_clock;
  auto mark = [this] { return timing_ ? Clock::now() : Clock::time_point{}; };
  auto since = [this](Clock::time_point t) { return timing_ ? secondsSince(t) : 0.0; };
  const auto t0 = mark();
  syncCollidersBeforeStep();
  confineBeforeStep();
  bool anyDynamic = syncBodiesBeforeStep(static_cast<float>(dt));
  if (anyDynamic) {
    dynamics_->stepSimulation(static_cast<btScalar>(dt), 0, static_cast<btScalar>(dt));
    readBodiesAfterStep();
    confineAfterSolver();
  }
  collectBlocking(anyDynamic);
  times_.simulate = since(t0);
  const auto t1 = mark();
  findOverlaps();
  findOverlaps2D();
  times_.overlaps = since(t1);
  const auto t2 = mark();
  deliver();
  deliver2D();
  times_.delivery = since(t2);
}

std::span<Collider* const> PhysicsSystem::overlapsOf(const Collider& c) {
  if (c.slot_ < 0) return {};
  auto s = static_cast<std::size_t>(c.slot_);
  if (s >= asked_.size()) {
    roomFor(asked_, s + 1);
    asked_.resize(s + 1, 0);
  }
  bool listed = s < adjLen_.size();  // false: not through a step yet
  if (!asked_[s]) {
    // Listed from the next step on; this step's lists are built for everyone
    // at once, as many colliders tend to be first asked in the same frame.
    asked_[s] = 1;
    if (listed && !listedAll_) buildLists(true);
  }
  if (!listed) return {};
  // A collider in a record freed since the step: none of that step is its.
  if (s >= sides_.size() || goneSinceStep(c.slot_)) return {};
  if (listedAt_[s] != removals_) {
    // Drop the partners freed since the list was made.
    auto first = adjacency_.begin() + adjStart_[s];
    auto slots = adjSlot_.begin() + adjStart_[s];
    int kept = 0;
    for (int k = 0; k < adjLen_[s]; ++k)
      if (!goneSinceStep(slots[k])) {
        first[kept] = first[k];
        slots[kept] = slots[k];
        ++kept;
      }
    adjLen_[s] = kept;
    listedAt_[s] = removals_;
  }
  return {adjacency_.data() + adjStart_[s], static_cast<std::size_t>(adjLen_[s])};
}

}  // namespace bf
