// The sync: before the step, every collider's pose, shape and settings from
// its object (and each body's set of solid colliders, mass and motion) to the
// records and to Bullet; after it, the dynamic bodies' poses back to their
// objects. Nothing here runs game code, so what it takes holds for the step.
#include <algorithm>
#include <bit>
#include <cassert>

#include "host/physics/bullet_link.h"
#include "host/physics/physics_system.h"

namespace bf {
namespace {

// Poses of objects in a pass where no transform moves: a child's parent
// part is worked out once for a run of siblings (a fighter's sight and hit box).
// A child at its root parent's origin is placed without the parent's matrix,
// which is then never worked out (originUnderRoot).
struct ParentPoses {
  Pose of(const GameObject& g);
  const GameObject* last = nullptr;
  bool haveMatrix = false;
  bool haveOrigin = false;
  glm::mat4 matrix{1};
  Vec3 origin{0};
  Quat rotation{1, 0, 0, 0};
  Vec3 scale{1};
};

inline Pose ParentPoses::of(const GameObject& g) {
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

// Column k of glm::mat3_cast(q), worked out as it does: a capsule needs its
// axis alone, and a sphere no axes at all.
Vec3 axisOf(Quat q, int k) {
  if (k == 0)
    return {1.0f - 2.0f * (q.y * q.y + q.z * q.z), 2.0f * (q.x * q.y + q.w * q.z), 2.0f * (q.x * q.z - q.w * q.y)};
  if (k == 1)
    return {2.0f * (q.x * q.y - q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z), 2.0f * (q.y * q.z + q.w * q.x)};
  return {2.0f * (q.x * q.z + q.w * q.y), 2.0f * (q.y * q.z - q.w * q.x), 1.0f - 2.0f * (q.x * q.x + q.y * q.y)};
}

// A collider's own sizes, as placeShape reads them.
glm::vec4 sizesOf(const Collider& c) {
  switch (c.shape()) {
    case Collider::Shape::Box:
      return glm::vec4(static_cast<const BoxCollider&>(c).size(), 0);
    case Collider::Shape::Sphere:
      return {static_cast<const SphereCollider&>(c).radius(), 0, 0, 0};
    case Collider::Shape::Capsule: {
      const auto& cap = static_cast<const CapsuleCollider&>(c);
      return {cap.radius(), cap.height(), static_cast<float>(cap.axis()), 0};
    }
  }
  return glm::vec4(0);
}

// What stands between a collider and the shape it was last placed from.
struct Placed {
  bool chain;  // the same objects up to the root (the body it moves with can only change with them)
  bool pose;   // ...and none of them changed, nor the collider's sizes: the shape is as placed
};

// Compares the collider's object, its parents and its sizes with what the
// record says it was last placed from, and makes the record say what they are now.
Placed stillPlaced(ColliderRec& r, const Collider& c) {
  const glm::vec4 sizes = sizesOf(c);
  const Vec3 center = c.center();
  bool chain = r.placedDepth > 0;
  bool counts = true;
  int depth = 0;
  // Up the objects rather than Transform::parent(), which is a call per step.
  for (const GameObject* g = &c.gameObject(); g; g = g->parent(), ++depth) {
    const Transform* t = &g->transform();
    if (depth == ColliderRec::kPoseDepth) {
      r.placedDepth = 0;  // too deep to keep: placed every step
      return {false, false};
    }
    chain = chain && r.placedChain[depth] == t;
    counts = counts && r.placedChanges[depth] == t->changeCount();
    r.placedChain[depth] = t;
    r.placedChanges[depth] = t->changeCount();
  }
  chain = chain && depth == r.placedDepth;
  const bool pose = chain && counts && sizes == r.placedSizes && center == r.placedCenter;
  r.placedDepth = depth;
  r.placedSizes = sizes;
  r.placedCenter = center;
  return {chain, pose};
}

// The two enumerations list the kinds alike.
static_assert(static_cast<int>(Collider::Shape::Box) == static_cast<int>(WorldShape::Kind::Box) &&
              static_cast<int>(Collider::Shape::Sphere) == static_cast<int>(WorldShape::Kind::Sphere) &&
              static_cast<int>(Collider::Shape::Capsule) == static_cast<int>(WorldShape::Kind::Capsule));
WorldShape::Kind kindOf(Collider::Shape shape) { return static_cast<WorldShape::Kind>(shape); }

}  // namespace

int PhysicsSystem::findBodySlot(const Collider& c) const {
  for (const GameObject* g = &c.gameObject(); g; g = g->parent())
    if (const RigidBody* rb = g->getComponent<RigidBody>())
      if (Access::slot(*rb) >= 0 && Access::registry(*rb) == this) return Access::slot(*rb);
  return -1;
}

void PhysicsSystem::placeShape(const Collider& c, const Pose& pose, WorldShape& w) const {
  WorldShape::Kind kind = kindOf(c.shape());
  if (w.kind != kind) w = WorldShape{};  // what this kind leaves unset stays as a fresh shape has it
  Vec3 p = pose.position;
  Quat q = pose.rotation;
  Vec3 s = glm::abs(pose.scale);
  w.kind = kind;
  w.center = offsetBy(p, q, s * c.center());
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
        if (Access::slot(*rb) >= 0 && Access::registry(*rb) == this) {
          asked = from;
          answer = Access::slot(*rb);
          return answer;
        }
      }
    }
    return -1;
  };
  // A body destroyed in this frame is still registered, but no longer the one
  // its colliders move with: while one is, every collider asks afresh.
  std::uint32_t bodiesFound = bodiesChanged_;
  for (const BodyRec& b : bodies_)
    if (b.rb && b.rb->isDestroyed()) bodiesFound = ++bodiesChanged_;
  for (std::size_t i = 0; i < colliders_.size(); ++i) {
    ColliderRec& r = colliders_[i];
    if (!r.collider) continue;
    Collider& c = *r.collider;
    r.eligible = c.isActiveAndEnabled();
    r.off = false;
    r.object = &c.gameObject();
    r.creation = c.creationOrder();
    r.epoch = Access::epoch(c);
    r.mask = c.detectMask();
    r.layer = c.layer();
    r.trigger = c.isTrigger();
    // Most colliders stand still (walls, the floor, what a still object
    // carries): their shapes stay as placed.
    const Placed placed = stillPlaced(r, c);
    const bool moved = !placed.pose;
    if (moved) {
      Pose pose = poses.of(c.gameObject());
      placeShape(c, pose, r.shape);
      r.rotation = pose.rotation;
    }
    // Which body it moves with changes only with its chain of objects or the set of bodies.
    if (!placed.chain || r.anyBodyFound != bodiesFound) r.anyBody = bodySlotFrom(&c.gameObject());
    r.anyBodyFound = bodiesFound;
    assert(r.anyBody == findBodySlot(c));
    if (c.isTrigger()) {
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
    if (moved || !r.solidShape) updateSolidShape(r);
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
      // The filter reads it: a static risen up a held body's side must pair with it.
      const float top = moved ? boundsOf(r.shape).max.y : r.staticTop;
      const bool rose = top != r.staticTop;
      r.staticTop = top;
      if (!r.staticInWorld) {
        r.staticLive = r.eligible;
        dynamics_->addCollisionObject(r.staticObject.get());
        r.staticInWorld = true;
      } else if (rose && r.staticLive && r.eligible) {
        refilterPairs(*r.staticObject);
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
      for (int k : b.children) colliders_[static_cast<std::size_t>(k)].body = Access::slot(rb);
      rebuildCompound(b);
    } else if (rb.isKinematic()) {
      b.childrenStale = true;  // Bullet's business only: after the loop, if it runs
    } else {
      refreshChildren(b);
    }
    b.wanted.clear();

    GameObject& g = rb.gameObject();
    bool active = !rb.isDestroyed() && g.activeInHierarchy();
    int layer = b.children.empty() ? 0 : colliders_[static_cast<std::size_t>(b.children[0])].collider->layer();
    std::uint32_t mask =
        b.children.empty() ? kAllLayers : colliders_[static_cast<std::size_t>(b.children[0])].collider->detectMask();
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
    if (!b.kinematicSet || b.kinematicNow != rb.isKinematic() || b.appliedMass != rb.mass()) {
      bool flipped = b.kinematicSet && b.kinematicNow != rb.isKinematic();
      applyMassProps(b);
      if (flipped && b.live) {
        setBodyLive(b, false);  // its pairs were admitted as the other kind
        setBodyLive(b, true);
      }
    }
    anyDynamic = anyDynamic || !rb.isKinematic();

    if (rb.isKinematic()) {
      // Bullet sees a kinematic body only in a step it runs, for a dynamic
      // body: told where it is after the loop, once one is known to run.
      b.pushedVelocity = Vec3(0);
      b.written = false;
      kinematicToWrite_.push_back(Access::slot(rb));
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
      body.setLinearVelocity(toBt(Access::velocity(rb)));
      // What the body would move by this step: a body at rest on the ground presses on it too.
      b.pushedVelocity = Access::velocity(rb) + (Access::force(rb) / rb.mass() + (rb.useGravity() ? gravity_ : Vec3(0))) * dt;
      body.setAngularFactor(rb.freezeRotation() ? 0.0f : 1.0f);
      body.setLinearFactor(rb.freezePositionY() ? btVector3(1, 0, 1) : btVector3(1, 1, 1));
      body.setAngularVelocity(rb.freezeRotation() ? btVector3(0, 0, 0) : toBt(Access::angularVelocity(rb)));
      body.setGravity(rb.useGravity() ? toBt(gravity_) : btVector3(0, 0, 0));
      body.applyCentralForce(toBt(Access::force(rb)));
    }
    // What the filter reads of it (solids.cpp); its solid shapes and pose are this step's.
    bool keepsHeight = !rb.isKinematic() && rb.freezePositionY() && rb.freezeRotation() &&
                       Access::velocity(rb).y == 0 && !b.children.empty();
    float bottom = 0;
    if (keepsHeight) {
      bottom = boundsOf(colliders_[static_cast<std::size_t>(b.children[0])].shape).min.y;
      for (std::size_t n = 1; n < b.children.size(); ++n)
        bottom = std::min(bottom, boundsOf(colliders_[static_cast<std::size_t>(b.children[n])].shape).min.y);
    }
    if (keepsHeight != b.keepsHeight || bottom != b.bottom) {
      b.keepsHeight = keepsHeight;
      b.bottom = bottom;
      refilterPairs(body);
    }
    Access::force(rb) = Vec3(0);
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

void PhysicsSystem::readBodiesAfterStep() {
  // Transform::setPosition inverts the parent's matrix each time; the rivals
  // share one parent, so its inverse is worked out once, until a body written
  // is that parent or above it.
  const GameObject* parent = nullptr;
  glm::mat4 toParent{1};
  for (BodyRec& b : bodies_) {
    if (!b.rb || b.rb->isKinematic()) continue;
    RigidBody& rb = *b.rb;
    GameObject& g = rb.gameObject();
    if (rb.isDestroyed() || !g.activeInHierarchy()) continue;
    const btTransform& t = b.body->getWorldTransform();
    Transform& tr = g.transform();
    for (const GameObject* up = parent; up; up = up->parent())
      if (up == &g) parent = nullptr;
    if (!g.parent()) {
      tr.setPosition(toGlm(t.getOrigin()));
    } else {
      if (g.parent() != parent) {
        parent = g.parent();
        toParent = glm::inverse(parent->transform().localToWorldMatrix());
      }
      tr.setLocalPosition(Vec3(toParent * glm::vec4(toGlm(t.getOrigin()), 1)));  // setPosition's sums
    }
    if (!rb.freezeRotation()) tr.setRotation(toGlm(t.getRotation()));
    b.writtenPos = tr.position();
    b.writtenRot = tr.rotation();
    Access::velocity(rb) = toGlm(b.body->getLinearVelocity());
    Access::angularVelocity(rb) = toGlm(b.body->getAngularVelocity());
  }
}

}  // namespace bf
