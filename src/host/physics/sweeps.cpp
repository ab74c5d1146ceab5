#include "host/physics/sweeps.h"

#include <algorithm>
#include <cmath>

#include "host/physics/closest_points.h"

namespace bf {
namespace {

using glm::vec3;
using sweeps::kTiny;

// Some unit vector across `axis`, for cores that meet exactly.
vec3 anyNormalTo(vec3 axis) {
  vec3 n = std::abs(axis.y) < 0.9f ? glm::cross(axis, vec3(0, 1, 0)) : glm::cross(axis, vec3(1, 0, 0));
  float len = glm::length(n);
  return len > kTiny ? n / len : vec3(1, 0, 0);
}

}  // namespace

namespace sweeps {

vec3 crossingNormal(const MovingCapsule& m, vec3 sa, vec3 sb) {
  // Out across the mover's axis, away from the shape's centre.
  vec3 away = (m.a + m.b) * 0.5f - (sa + sb) * 0.5f;
  vec3 axis = m.b - m.a;
  vec3 across = away - axis * (glm::dot(away, axis) / std::max(glm::dot(axis, axis), kTiny));
  float len = glm::length(across);
  return len > kTiny ? across / len : anyNormalTo(glm::length(axis) > kTiny ? axis : vec3(0, 1, 0));
}

float boxSeparation(const MovingCapsule& m, const WorldShape& s, vec3& normal) {
  auto local = [&s](vec3 p) {
    vec3 d = p - s.center;
    return vec3{glm::dot(d, s.axes[0]), glm::dot(d, s.axes[1]), glm::dot(d, s.axes[2])};
  };
  vec3 la = local(m.a), lb = local(m.b);
  const vec3& h = s.halfExtents;
  float d2 = 0;
  float t = closestSegmentBox(la, lb, h, d2);
  vec3 p = la + (lb - la) * t;
  if (d2 > kTiny * kTiny) {
    vec3 q = glm::clamp(p, -h, h);
    vec3 d = p - q;
    float dist = std::sqrt(d2);
    vec3 n = d / std::max(glm::length(d), kTiny);
    normal = s.axes * n;
    return dist - m.radius;
  }
  // The core reaches inside: out through the face nearest its middle.
  vec3 mid = (la + lb) * 0.5f;
  int best = 0;
  float least = h[0] - std::abs(mid[0]);
  for (int i = 1; i < 3; ++i) {
    float pen = h[i] - std::abs(mid[i]);
    if (pen < least) {
      least = pen;
      best = i;
    }
  }
  float sign = mid[best] < 0 ? -1.0f : 1.0f;
  normal = s.axes[best] * sign;
  // Far enough out along it that the deeper end of the core clears the face too.
  float deeper = std::min(sign * la[best], sign * lb[best]);
  return deeper - h[best] - m.radius;
}

}  // namespace sweeps

}  // namespace bf
