// The solids on Bullet. A collider without a body is a static object of its
// own; a body's solid colliders are the children of its compound shape, moved
// and resized with their colliders. Bullet only pairs solids of which one is
// a dynamic body (the filter below): static and kinematic solids do not push
// each other, so a crowd of walkers costs the solver nothing. A solid switched
// off, or whose pairs were admitted under other rules (layer, kind, shape),
// leaves the broadphase's pairs and comes back with its bounds forced.
// Nor does a body that keeps its height and cannot turn pair with a static
// solid wholly beneath it (a rival on the floor): the solver cannot move it
// along the contact's normal, so such a contact carries no load and pushes
// nothing, yet Bullet would find and solve it every step.
#include <algorithm>

#include "host/physics/bullet_link.h"
#include "host/physics/physics_system.h"

namespace bf {
namespace {

// A contact point this near counts as touching for blockedByLayers.
constexpr float kTouching = 0.005f;
constexpr float kMinDim = 1e-4f;
// How far a static's top may rise above the bottom of a body that keeps its
// height and still count as beneath it: the rounding of a fighter's pose and
// growth, far below anything that could stand in its way.
constexpr float kBeneath = 1e-4f;

// Removes the pairs of one proxy that the filter now refuses.
struct RefusedPairs final : btOverlapCallback {
  RefusedPairs(btBroadphaseProxy* p, const btOverlapFilterCallback& f) : proxy(p), filter(f) {}
  bool processOverlap(btBroadphasePair& pair) override {
    return (pair.m_pProxy0 == proxy || pair.m_pProxy1 == proxy) &&
           !filter.needBroadphaseCollision(pair.m_pProxy0, pair.m_pProxy1);
  }
  btBroadphaseProxy* proxy;
  const btOverlapFilterCallback& filter;
};

}  // namespace

// ---- filters ----

bool PhysicsSystem::SolidFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  struct Side {
    int layer = 0;
    std::uint32_t mask = 0;
    bool dynamic = false;
    const BodyRec* body = nullptr;       // null: a static solid...
    const ColliderRec* solid = nullptr;  // ...this one
  };
  auto side = [this](btBroadphaseProxy* p, Side& s) {
    auto* o = static_cast<btCollisionObject*>(p->m_clientObject);
    auto slot = static_cast<std::size_t>(o->getUserIndex());
    if (o->getUserIndex2() == kStaticObject) {
      const ColliderRec& r = sys->colliders_[slot];
      if (!r.collider || !r.staticLive) return false;
      s.layer = r.collider->layer();
      s.mask = r.collider->detectMask();
      s.solid = &r;
      return true;
    }
    const BodyRec& b = sys->bodies_[slot];
    if (!b.rb || !b.live) return false;
    s.layer = b.layer;
    s.mask = b.mask;
    s.dynamic = !b.kinematicNow;
    s.body = &b;
    return true;
  };
  Side a, b;
  if (!side(p0, a) || !side(p1, b)) return false;
  // Static and kinematic solids do not push each other: only a dynamic body needs a pair.
  if (!(a.dynamic || b.dynamic) || !layersMeet(a.layer, a.mask, b.layer, b.mask)) return false;
  auto beneath = [](const Side& body, const Side& other) {
    return body.body && body.body->keepsHeight && other.solid && other.solid->staticTop <= body.body->bottom + kBeneath;
  };
  return !beneath(a, b) && !beneath(b, a);
}

// ---- shapes and bodies ----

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
    int self = Access::slot(*r.collider);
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
  if (rb.isKinematic()) {
    body.setMassProps(0, btVector3(0, 0, 0));
    // Kinematic, not static: it still moves, and Bullet sees that it does.
    body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                           btCollisionObject::CF_KINEMATIC_OBJECT);
  } else {
    btVector3 inertia(0, 0, 0);
    b.compound->calculateLocalInertia(rb.mass(), inertia);
    body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setMassProps(rb.mass(), inertia);
  }
  body.updateInertiaTensor();
  b.kinematicNow = rb.isKinematic();
  b.kinematicSet = true;
  b.appliedMass = rb.mass();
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

void PhysicsSystem::refilterPairs(btCollisionObject& o) {
  btBroadphaseProxy* proxy = o.getBroadphaseHandle();
  if (!proxy) return;
  RefusedPairs refused(proxy, solidFilter_);
  broadphase_->getOverlappingPairCache()->processAllOverlappingPairs(&refused, dispatcher_.get());
  // The pairs it now admits come with its bounds forced; those it keeps stay as they are.
  btVector3 mn, mx;
  o.getCollisionShape()->getAabb(o.getWorldTransform(), mn, mx);
  broadphase_->setAabbForceUpdate(proxy, mn, mx, dispatcher_.get());
}

void PhysicsSystem::switchStaticLive(ColliderRec& r, bool live) {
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

void PhysicsSystem::collectBlocking(bool stepped) {
  for (BodyRec& b : bodies_)
    if (b.rb) {
      Access::blockedBy(*b.rb) = Access::slidInto(*b.rb);
      Access::slidInto(*b.rb) = 0;
    }
  if (!stepped) return;  // the manifolds are from an older step
  auto layerOf = [this](const btCollisionObject* o) {
    auto slot = static_cast<std::size_t>(o->getUserIndex());
    if (o->getUserIndex2() == kStaticObject) return colliders_[slot].collider->layer();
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
      if (ba && ba->rb && glm::dot(ba->pushedVelocity, normal) < -1e-3f) Access::blockedBy(*ba->rb) |= layerBit(layerOf(b));
      if (bb && bb->rb && glm::dot(bb->pushedVelocity, normal) > 1e-3f) Access::blockedBy(*bb->rb) |= layerBit(layerOf(a));
    }
  }
}

}  // namespace bf
