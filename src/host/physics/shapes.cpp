#include "host/physics/shapes.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "host/physics/closest_points.h"

namespace bf {
namespace {

using glm::vec3;

float pointSegmentDist2(vec3 p, vec3 a, vec3 b) { return pointSegmentDistance2(p, a, b); }

float segmentSegmentDist2(vec3 p1, vec3 q1, vec3 p2, vec3 q2) {
  float s = 0, t = 0;
  closestSegmentSegment(p1, q1, p2, q2, s, t);
  vec3 d = (p1 + (q1 - p1) * s) - (p2 + (q2 - p2) * t);
  return glm::dot(d, d);
}

vec3 toBoxLocal(const WorldShape& box, vec3 p) {
  vec3 d = p - box.center;
  return {glm::dot(d, box.axes[0]), glm::dot(d, box.axes[1]), glm::dot(d, box.axes[2])};
}

float segmentBoxDist2(vec3 a, vec3 b, vec3 h) {
  float d2 = 0;
  closestSegmentBox(a, b, h, d2);
  return d2;
}

// Separating axes of two oriented boxes (Gottschalk's OBB test), strict.
bool boxBox(const WorldShape& a, const WorldShape& b) {
  float r[3][3], absR[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      r[i][j] = glm::dot(a.axes[i], b.axes[j]);
      absR[i][j] = std::abs(r[i][j]);
    }
  vec3 tw = b.center - a.center;
  vec3 t{glm::dot(tw, a.axes[0]), glm::dot(tw, a.axes[1]), glm::dot(tw, a.axes[2])};
  const vec3& ha = a.halfExtents;
  const vec3& hb = b.halfExtents;
  for (int i = 0; i < 3; ++i) {
    float rb = hb[0] * absR[i][0] + hb[1] * absR[i][1] + hb[2] * absR[i][2];
    if (std::abs(t[i]) >= ha[i] + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    float ra = ha[0] * absR[0][j] + ha[1] * absR[1][j] + ha[2] * absR[2][j];
    float tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
    if (std::abs(tj) >= ra + hb[j]) return false;
  }
  // Edge-edge axes; a near-parallel pair gives no axis (the face axes cover it).
  for (int i = 0; i < 3; ++i) {
    int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      float axisLen2 = 1 - r[i][j] * r[i][j];
      if (axisLen2 < 1e-6f) continue;
      float ra = ha[i1] * absR[i2][j] + ha[i2] * absR[i1][j];
      float rb = hb[j1] * absR[i][j2] + hb[j2] * absR[i][j1];
      float tt = std::abs(t[i2] * r[i1][j] - t[i1] * r[i2][j]);
      if (tt >= ra + rb) return false;
    }
  }
  return true;
}

bool ordered(const WorldShape& a, const WorldShape& b) {
  using K = WorldShape::Kind;
  if (a.kind == K::Sphere && b.kind == K::Sphere) {
    vec3 d = a.center - b.center;
    float rr = a.radius + b.radius;
    return glm::dot(d, d) < rr * rr;
  }
  if (a.kind == K::Sphere && b.kind == K::Capsule) {
    float rr = a.radius + b.radius;
    return pointSegmentDist2(a.center, b.segA, b.segB) < rr * rr;
  }
  if (a.kind == K::Capsule && b.kind == K::Capsule) {
    float rr = a.radius + b.radius;
    return segmentSegmentDist2(a.segA, a.segB, b.segA, b.segB) < rr * rr;
  }
  if (a.kind == K::Sphere && b.kind == K::Box) {
    return pointBoxDist2(toBoxLocal(b, a.center), b.halfExtents) < a.radius * a.radius;
  }
  if (a.kind == K::Capsule && b.kind == K::Box) {
    vec3 la = toBoxLocal(b, a.segA), lb = toBoxLocal(b, a.segB);
    float rr = a.radius * a.radius;
    // The ends are among the points closestSegmentBox weighs: either one near
    // enough settles it, as its least could only be nearer.
    if (pointBoxDist2(la, b.halfExtents) < rr || pointBoxDist2(lb, b.halfExtents) < rr) return true;
    return segmentBoxDist2(la, lb, b.halfExtents) < rr;
  }
  return boxBox(a, b);
}

}  // namespace

bool overlaps(const WorldShape& a, const WorldShape& b) {
  // Order the pair so that sphere < capsule < box.
  auto rank = [](WorldShape::Kind k) {
    return k == WorldShape::Kind::Sphere ? 0 : k == WorldShape::Kind::Capsule ? 1 : 2;
  };
  return rank(a.kind) <= rank(b.kind) ? ordered(a, b) : ordered(b, a);
}

Aabb boundsOf(const WorldShape& s) {
  switch (s.kind) {
    case WorldShape::Kind::Sphere:
      return {s.center - vec3(s.radius), s.center + vec3(s.radius)};
    case WorldShape::Kind::Capsule:
      return {glm::min(s.segA, s.segB) - vec3(s.radius), glm::max(s.segA, s.segB) + vec3(s.radius)};
    case WorldShape::Kind::Box: {
      vec3 e{0};
      for (int i = 0; i < 3; ++i) e += glm::abs(s.axes[i]) * s.halfExtents[i];
      return {s.center - e, s.center + e};
    }
  }
  return {};
}

bool originUnderRoot(vec3 p, glm::quat q, vec3 s, vec3& out) {
  // The matrix is translate(p) * mat4_cast(q) * scale(s), and the child's
  // place its last column: every other term there is a zero times a finite
  // entry, and the last one added is p's own component (or +0).
  auto finite = [](float v, float limit) { return std::abs(v) <= limit; };  // false for NaN
  constexpr float kFloatMax = 3.4e38f;
  bool sure = finite(p.x, kFloatMax) && finite(p.y, kFloatMax) && finite(p.z, kFloatMax) && finite(q.x, 2) &&
              finite(q.y, 2) && finite(q.z, 2) && finite(q.w, 2) && finite(s.x, 1e30f) && finite(s.y, 1e30f) &&
              finite(s.z, 1e30f);
  if (sure) out = p + 0.0f;
  return sure;
}

}  // namespace bf
