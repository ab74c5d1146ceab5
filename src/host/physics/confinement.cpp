// Confined bodies held inside the arena. Walls alone cannot promise it: the
// solver and moveAndSlide push a body out of what it overlaps the shortest
// way, and for a body grown deep into a wall (or over a rival, or wider than
// the floor) the shortest way can be outward, through the wall. So after each
// push the body is brought back between the arena's edges, measured on its
// solid shapes where they now are, before anything is tested against them.
#include <algorithm>
#include <cmath>

#include "host/physics/physics_system.h"

namespace bf {

namespace {

// An overrun this small is a body resting on an edge: moving it every step
// would only churn the last bits of its position.
constexpr float kSlack = 1e-4f;

}  // namespace

void ArenaReach::addSpan(int k, float from, float to) {
  lo[k] = std::min(lo[k], from);
  hi[k] = std::max(hi[k], to);
}

void ArenaReach::add(const ArenaPlanes& arena, const WorldShape& s) {
  for (int k = 0; k < 2; ++k) {
    const glm::vec3 n = arena.axis[k];
    switch (s.kind) {
      case WorldShape::Kind::Box: {
        const float c = glm::dot(s.center - arena.center, n);
        const float r = std::abs(glm::dot(s.axes[0], n)) * s.halfExtents.x +
                        std::abs(glm::dot(s.axes[1], n)) * s.halfExtents.y +
                        std::abs(glm::dot(s.axes[2], n)) * s.halfExtents.z;
        addSpan(k, c - r, c + r);
        break;
      }
      case WorldShape::Kind::Sphere: {
        const float c = glm::dot(s.center - arena.center, n);
        addSpan(k, c - s.radius, c + s.radius);
        break;
      }
      case WorldShape::Kind::Capsule: {
        const float a = glm::dot(s.segA - arena.center, n), b = glm::dot(s.segB - arena.center, n);
        addSpan(k, std::min(a, b) - s.radius, std::max(a, b) + s.radius);
        break;
      }
    }
  }
}

void ArenaReach::add(const ArenaPlanes& arena, const MovingCapsule& m) {
  for (int k = 0; k < 2; ++k) {
    const float a = glm::dot(m.a - arena.center, arena.axis[k]), b = glm::dot(m.b - arena.center, arena.axis[k]);
    addSpan(k, std::min(a, b) - m.radius, std::max(a, b) + m.radius);
  }
}

void ArenaReach::addPoint(const ArenaPlanes& arena, glm::vec3 p) {
  for (int k = 0; k < 2; ++k) {
    const float c = glm::dot(p - arena.center, arena.axis[k]);
    addSpan(k, c, c);
  }
}

glm::vec3 shiftInto(const ArenaPlanes& arena, const ArenaReach& reach) {
  glm::vec3 shift(0);
  if (reach.empty()) return shift;
  for (int k = 0; k < 2; ++k) {
    const float lo = reach.lo[k], hi = reach.hi[k], half = arena.half[k];
    float by = 0;
    if (hi - lo >= 2 * half) by = -(lo + hi) * 0.5f;  // too wide: on the middle line
    else if (lo < -half) by = -half - lo;
    else if (hi > half) by = half - hi;
    if (std::abs(by) > kSlack) shift += arena.axis[k] * by;
  }
  return shift;
}

bool PhysicsSystem::arenaNow(ArenaPlanes& out) const {
  for (auto it = arenas_.rbegin(); it != arenas_.rend(); ++it) {
    const ArenaBounds& a = **it;
    if (!a.isActiveAndEnabled()) continue;
    const Transform& t = a.gameObject().transform();
    const Quat q = t.rotation();
    const Vec3 s = glm::abs(t.lossyScale());
    out.center = t.position();
    out.axis[0] = q * Vec3(1, 0, 0);
    out.axis[1] = q * Vec3(0, 0, 1);
    out.half[0] = std::abs(a.size().x) * s.x * 0.5f;
    out.half[1] = std::abs(a.size().y) * s.z * 0.5f;
    return true;
  }
  return false;
}

namespace {

// Where a root object is, as Transform gives it, without the calls.
Vec3 positionOf(const GameObject& g) {
  const Transform& t = g.transform();
  return g.parent() ? t.position() : t.localPosition();
}

}  // namespace

void PhysicsSystem::confineBeforeStep() {
  arenaOn_ = !arenas_.empty() && arenaNow(arena_);
  if (!arenaOn_) return;  // confinedNow is read only while an arena holds
  for (BodyRec& b : bodies_) {
    b.confinedNow = false;
    RigidBody* rb = b.rb;
    if (!rb || !rb->confined() || rb->isDestroyed() || !rb->gameObject().activeInHierarchy()) continue;
    b.confinedNow = true;
    // The sync placed this step's solid colliders where game code left them.
    ArenaReach reach;
    for (int k : b.wanted) reach.add(arena_, colliders_[static_cast<std::size_t>(k)].shape);
    const Vec3 at = positionOf(rb->gameObject());
    if (reach.empty()) reach.addPoint(arena_, at);  // no solid shape: its position is what is held
    for (int k = 0; k < 2; ++k) {
      const float along = glm::dot(at - arena_.center, arena_.axis[k]);
      b.reachLo[k] = reach.lo[k] - along;
      b.reachHi[k] = reach.hi[k] - along;
    }
    const Vec3 shift = shiftInto(arena_, reach);
    if (shift != Vec3(0)) moveConfined(b, shift, false);
  }
}

void PhysicsSystem::confineAfterSolver() {
  if (!arenaOn_) return;
  for (BodyRec& b : bodies_) {
    if (!b.confinedNow || b.rb->isKinematic()) continue;  // the solver moves no kinematic body
    RigidBody& rb = *b.rb;
    const Vec3 at = positionOf(rb.gameObject());
    ArenaReach reach;
    if (rb.freezeRotation()) {
      // Its shapes moved as its position did.
      for (int k = 0; k < 2; ++k) {
        const float along = glm::dot(at - arena_.center, arena_.axis[k]);
        reach.lo[k] = b.reachLo[k] + along;
        reach.hi[k] = b.reachHi[k] + along;
      }
    } else {
      WorldShape placed;
      for (int k : b.children) {
        const ColliderRec& r = colliders_[static_cast<std::size_t>(k)];
        placeShape(*r.collider, {r.collider->transform().position(), r.collider->transform().rotation(),
                                 r.collider->transform().lossyScale()},
                   placed);
        reach.add(arena_, placed);
      }
      if (reach.empty()) reach.addPoint(arena_, at);
    }
    const Vec3 shift = shiftInto(arena_, reach);
    if (shift != Vec3(0)) moveConfined(b, shift, true);
  }
}

void PhysicsSystem::moveConfined(BodyRec& b, Vec3 shift, bool afterSolver) {
  RigidBody& rb = *b.rb;
  Transform& tr = rb.transform();
  const Vec3 at = tr.position() + shift;
  tr.setPosition(at);
  for (const Vec3& n : arena_.axis) {
    const float v = glm::dot(Access::velocity(rb), n);
    if (glm::dot(shift, n) * v < 0) Access::velocity(rb) -= n * v;
  }
  if (afterSolver) {
    btTransform t = b.body->getWorldTransform();
    t.setOrigin(btVector3(at.x, at.y, at.z));
    b.body->setWorldTransform(t);
    b.body->setInterpolationWorldTransform(t);
    const Vec3 velocity = Access::velocity(rb);
    b.body->setLinearVelocity(btVector3(velocity.x, velocity.y, velocity.z));
    b.writtenPos = at;
    return;  // the overlap search places a dynamic body's colliders where the solver left them
  }
  // Every collider it carries, triggers too, is tested this step where it now is.
  const int slot = Access::slot(rb);
  for (ColliderRec& r : colliders_) {
    if (!r.collider || r.anyBody != slot) continue;
    const Transform& t = r.collider->transform();
    placeShape(*r.collider, {t.position(), t.rotation(), t.lossyScale()}, r.shape);
  }
}

}  // namespace bf
