// moveAndSlide: kinematic bodies walking among the solids, on our own shapes
// and grid rather than Bullet's solver.
#include <algorithm>

#include "host/physics/physics_system.h"
#include "host/world_impl.h"

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

namespace bf {
namespace {

constexpr int kRounds = 4;
constexpr float kSkin = 0.001f;  // kept between a body and what stopped it
constexpr float kNoMotion = 1e-6f;

#if defined(__SSE2__)
__m128 load(Vec3 v) { return _mm_setr_ps(v.x, v.y, v.z, 0.0f); }
#else
Aabb boundsOf(const MovingCapsule& m, Vec3 at) {
  Vec3 a = m.a + at, b = m.b + at;
  return {glm::min(a, b) - Vec3(m.radius), glm::max(a, b) + Vec3(m.radius)};
}
#endif

}  // namespace

inline void PhysicsSystem::solidsNear(const Aabb& box, int self, int layer, std::uint32_t mask) {
  grid_.solidsTouching(box, kAllLayers, nearby_);
  // Destroyed colliders keep their records until the frame ends.
  bool anyDestroyed = world_.impl().anythingDestroyed;
  std::erase_if(nearby_, [&](int slot) {
    const ColliderRec& r = colliders_[static_cast<std::size_t>(slot)];
    if (r.anyBody >= 0 && r.anyBody == self) return true;
    // The grid is the last step's, the record is current: a freed or reused
    // slot is not eligible, one switched off or hidden since is off, and the
    // trigger flag, layer and mask follow every change.
    if (!r.eligible || r.off || r.trigger || (anyDestroyed && r.collider->isDestroyed())) return true;
    return !layersMeet(layer, mask, r.layer, r.mask);
  });
}

SlideResult PhysicsSystem::moveAndSlide(RigidBody& rb, Vec3 motion) {
  SlideResult out;
  if (Access::slot(rb) < 0 || rb.isDestroyed() || !rb.gameObject().activeInHierarchy()) return out;
  BodyRec& b = bodies_[static_cast<std::size_t>(Access::slot(rb))];
  Transform& tr = rb.gameObject().transform();
  // A root's world pose is its local one, as Transform gives it, without the calls.
  const bool rootBody = !rb.gameObject().parent();
  Vec3 start = rootBody ? tr.localPosition() : tr.position();

  // The body's shape where it stands now (its size may have changed since the step).
  movers_.clear();
  for (int k : b.children) {
    const ColliderRec& r = colliders_[static_cast<std::size_t>(k)];
    if (!r.collider || r.collider->isTrigger() || !r.collider->isActiveAndEnabled()) continue;
    const GameObject& g = r.collider->gameObject();
    const Transform& t = g.transform();
    WorldShape& w = moverShape_;
    if (!g.parent()) placeShape(*r.collider, {t.localPosition(), t.localRotation(), t.localScale()}, w);
    else placeShape(*r.collider, {t.position(), t.rotation(), t.lossyScale()}, w);
    if (w.kind == WorldShape::Kind::Box) {
      world_.contentError("rigid body on '" + rb.gameObject().name() +
                          "': moveAndSlide takes spheres and capsules, not boxes");
      return out;
    }
    if (w.kind == WorldShape::Kind::Sphere) movers_.push_back({w.center, w.center, w.radius});
    else movers_.push_back({w.segA, w.segB, w.radius});
  }
  if (movers_.empty()) {  // nothing to collide with: it just goes, as far as the arena lets it
    Vec3 at = motion;
    ArenaPlanes arena;
    if (rb.confined() && arenaNow(arena)) {
      ArenaReach covered;
      covered.addPoint(arena, start + at);
      at += shiftInto(arena, covered);
    }
    tr.setPosition(start + at);
    out.moved = at;
    return out;
  }

  // The box every mover sweeps through from `from` to `to`, a skin wider.
  auto reach = [this](Vec3 from, Vec3 to) {
#if defined(__SSE2__)
    // Four lanes at once, each as the scalar code below works it out: glm's
    // min(x, y) is y < x ? y : x, which minps(y, x) is to the bit (NaN and
    // signed zeros included), and max likewise.
    const __m128 f = load(from), t = load(to);
    __m128 lo, hi;
    auto bounds = [](const MovingCapsule& m, __m128 at, __m128& mn, __m128& mx) {
      const __m128 r = _mm_set1_ps(m.radius);
      const __m128 pa = _mm_add_ps(load(m.a), at), pb = _mm_add_ps(load(m.b), at);
      mn = _mm_sub_ps(_mm_min_ps(pb, pa), r);
      mx = _mm_add_ps(_mm_max_ps(pb, pa), r);
    };
    auto include = [&lo, &hi, &bounds](const MovingCapsule& m, __m128 at) {
      __m128 mn, mx;
      bounds(m, at, mn, mx);
      lo = _mm_min_ps(mn, lo);
      hi = _mm_max_ps(mx, hi);
    };
    bounds(movers_[0], f, lo, hi);
    include(movers_[0], t);
    for (std::size_t i = 1; i < movers_.size(); ++i) {
      include(movers_[i], f);
      include(movers_[i], t);
    }
    const __m128 skin = _mm_set1_ps(2 * kSkin);
    alignas(16) float mn[4], mx[4];
    _mm_store_ps(mn, _mm_sub_ps(lo, skin));
    _mm_store_ps(mx, _mm_add_ps(hi, skin));
    return Aabb{{mn[0], mn[1], mn[2]}, {mx[0], mx[1], mx[2]}};
#else
    Aabb box = boundsOf(movers_[0], from);
    auto include = [&box](const Aabb& one) {
      box.min = glm::min(box.min, one.min);
      box.max = glm::max(box.max, one.max);
    };
    include(boundsOf(movers_[0], to));
    for (std::size_t i = 1; i < movers_.size(); ++i) {
      include(boundsOf(movers_[i], from));
      include(boundsOf(movers_[i], to));
    }
    box.min -= Vec3(2 * kSkin);
    box.max += Vec3(2 * kSkin);
    return box;
#endif
  };

  // A body that keeps its height moves across the ground only.
  const bool keepHeight = rb.freezePositionY();
  auto across = [keepHeight](Vec3 v) { return keepHeight ? Vec3(v.x, 0, v.z) : v; };
  Vec3 at(0);  // displacement so far
  Vec3 remaining = across(motion);
  for (int round = 0; round < kRounds; ++round) {
    solidsNear(reach(at, at + remaining), Access::slot(rb), b.layer, b.mask);

    // Out of anything it is inside of (a spawn on top of another, a growth into a wall).
    bool pushed = false;
    for (int slot : nearby_) {
      const WorldShape& s = colliders_[static_cast<std::size_t>(slot)].shape;
      for (const MovingCapsule& m : movers_) {
        Vec3 n;
        float gap = separation(m.moved(at), s, n);
        if (gap < 0) {
          at += across(n * (kSkin - gap));
          pushed = true;
        }
      }
    }
    if (pushed) solidsNear(reach(at, at + remaining), Access::slot(rb), b.layer, b.mask);
    if (glm::dot(remaining, remaining) < kNoMotion * kNoMotion) break;

    float first = 2;
    Vec3 normal(0);
    int hit = -1;
    for (int slot : nearby_) {
      const WorldShape& s = colliders_[static_cast<std::size_t>(slot)].shape;
      for (const MovingCapsule& m : movers_) {
        Vec3 n;
        float t = timeOfImpact(m.moved(at), remaining, s, kSkin, n);
        if (t <= 1 && t < first) {
          first = t;
          normal = n;
          hit = slot;
        }
      }
    }
    if (hit < 0) {
      at += remaining;
      remaining = Vec3(0);
      break;
    }
    at += remaining * first;
    out.hitLayers |= layerBit(colliders_[static_cast<std::size_t>(hit)].collider->layer());
    ++out.contacts;
    remaining *= 1 - first;
    float into = glm::dot(remaining, normal);
    if (into < 0) remaining = across(remaining - normal * into);
  }
  // Whatever the push-outs did, it ends inside the arena.
  ArenaPlanes arena;
  if (rb.confined() && arenaNow(arena)) {
    ArenaReach covered;
    for (const MovingCapsule& m : movers_) covered.add(arena, m.moved(at));
    at += shiftInto(arena, covered);
  }
  tr.setPosition(start + at);
  out.moved = at;
  Access::slidInto(rb) |= out.hitLayers;
  return out;
}

}  // namespace bf
