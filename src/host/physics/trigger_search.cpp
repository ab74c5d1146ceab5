// The trigger search of a step: every collider taking part goes into the
// spatial hash (trigger_grid.h), which yields only the pairs their layers
// allow; each candidate is tested exactly where the colliders are now, never
// from a cached contact, and the overlapping pairs go to the TriggerPairs.
#include <algorithm>
#include <cassert>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "host/physics/closest_points.h"
#include "host/physics/physics_system.h"
#include "host/physics/step_buffers.h"

namespace bf {
namespace {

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

void PhysicsSystem::findTriggerPairs() {
  pairs_.updateRanks(colliders_);
  grid_.clear();
  pairs_.beginStep(colliders_.size());
  roomFor(probes_, colliders_.size());
  probes_.resize(colliders_.size());
  const std::uint64_t listensAt = delivery_.beginStep(colliders_.size());
  for (std::size_t i = 0; i < colliders_.size(); ++i) {
    ColliderRec& r = colliders_[i];
    if (!r.collider || !r.eligible) continue;
    if (r.anyBody >= 0) {
      const BodyRec& b = bodies_[static_cast<std::size_t>(r.anyBody)];
      // The step moved it. (The sync left kinematicNow as the body says, if it is active.)
      if (b.rb && !b.kinematicNow) r.shape = worldShapeOf(*r.collider, &r.rotation);
    }
    // What a pair needs of each side, gathered once here rather than per candidate.
    const std::uint32_t rank = pairs_.rankOf(i);
    assert(r.creation < (1ull << 32) && "creation order outgrew the pair key");
    pairs_.takePart(i, rank, r.collider, r.creation, r.epoch);
    pairs_.setListening(rank, delivery_.hears(pairs_, static_cast<int>(i), listensAt));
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
    pr.rank = rank;
    grid_.add(static_cast<int>(i), boundsOf(r.shape), r.layer, r.mask, r.trigger);
  }
  ExactTests tests(*this);
  grid_.findPairs(tests);
  pairs_.finishStep(tests.accepted, colliders_.size());
}

void PhysicsSystem::ExactTests::take(int id, const int* others, std::size_t count) {
  // Appended without a branch on the outcome, which is too irregular to predict.
  std::vector<TriggerPairs::RankPair>& found = sys.pairs_.found();
  if (found.size() < accepted + count) {
    roomFor(found, accepted + count);
    found.resize(found.capacity());
  }
  TriggerPairs::RankPair* out = found.data() + accepted;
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

}  // namespace bf
