#pragma once
// A capsule moved in a straight line against placed shapes (shapes.h): how far
// apart they are, which way is out, and when along the move it first comes
// within a skin of one. What character motion (moveAndSlide) is made of.
#include <glm/glm.hpp>

#include "host/physics/closest_points.h"
#include "host/physics/shapes.h"

namespace bf {

// A capsule by its core segment; a sphere when the ends meet.
struct MovingCapsule {
  glm::vec3 a{0}, b{0};
  float radius = 0;
  MovingCapsule moved(glm::vec3 by) const { return {a + by, b + by, radius}; }
};

namespace sweeps {
constexpr float kTiny = 1e-7f;
// The rare paths of separation, out of line.
glm::vec3 crossingNormal(const MovingCapsule& m, glm::vec3 sa, glm::vec3 sb);
float boxSeparation(const MovingCapsule& m, const WorldShape& s, glm::vec3& normal);
}  // namespace sweeps

// The gap between the surfaces (negative when they overlap: minus the depth,
// roughly when the core itself is inside), and the unit normal of `s` pointing
// toward the capsule: the way out, and the way a move closes the gap against.
// Inline: walkers call it for every solid near them.
inline float separation(const MovingCapsule& m, const WorldShape& s, glm::vec3& normal) {
  if (s.kind == WorldShape::Kind::Box) return sweeps::boxSeparation(m, s, normal);
  bool sphere = s.kind == WorldShape::Kind::Sphere;
  glm::vec3 sa = sphere ? s.center : s.segA;
  glm::vec3 sb = sphere ? s.center : s.segB;
  float u = 0, v = 0;
  closestSegmentSegment(m.a, m.b, sa, sb, u, v);
  glm::vec3 pm = m.a + (m.b - m.a) * u;
  glm::vec3 ps = sa + (sb - sa) * v;
  glm::vec3 d = pm - ps;
  float dist = glm::length(d);
  // Cores that cross have no way between them: across the mover's axis.
  normal = dist > sweeps::kTiny ? d / dist : sweeps::crossingNormal(m, sa, sb);
  return dist - (m.radius + s.radius);
}

// The first fraction t of `motion` (in [0, 1]) at which the capsule comes
// within `skin` of `s`, with the normal there; above 1 when it does not. A move
// that starts within the skin hits at 0 only if it closes the gap.
inline float timeOfImpact(const MovingCapsule& m, glm::vec3 motion, const WorldShape& s, float skin,
                           glm::vec3& normal) {
  // The gap along a straight move is convex in t, so Newton steps from t = 0
  // never pass the first touch: each lands at or before it.
  constexpr int kSteps = 24;
  constexpr float kClose = 1e-5f;
  // A move along a surface (slid onto its plane) neither closes nor opens the gap.
  const float still = 1e-5f * glm::length(motion);
  float t = 0;
  for (int i = 0; i < kSteps; ++i) {
    glm::vec3 n;
    float gap = separation(m.moved(motion * t), s, n) - skin;
    float closing = -glm::dot(motion, n);
    if (gap <= kClose) {
      if (t == 0 && closing <= still) return 2.0f;  // within the skin but not moving in
      normal = n;
      return t;
    }
    if (closing <= still) return 2.0f;
    t += gap / closing;
    if (t > 1) return 2.0f;
  }
  // Still creeping up on a corner: stop where it is, short of touching.
  separation(m.moved(motion * t), s, normal);
  return t;
}

}  // namespace bf
