#pragma once
// Closest points between segments, points and boxes: the distance queries that
// the overlap tests (shapes.cpp) and the sweeps (sweeps.cpp) share.
#include <glm/glm.hpp>

namespace bf {

// Parameter in [0, 1] of the point of segment a-b nearest to p.
inline float closestOnSegment(glm::vec3 p, glm::vec3 a, glm::vec3 b) {
  glm::vec3 ab = b - a;
  float len2 = glm::dot(ab, ab);
  if (!(len2 > 0)) return 0.0f;
  float t = glm::dot(p - a, ab) / len2;
  return t < 0.0f ? 0.0f : t > 1.0f ? 1.0f : t;
}

// Squared distance of p from segment a-b.
inline float pointSegmentDistance2(glm::vec3 p, glm::vec3 a, glm::vec3 b) {
  glm::vec3 d = p - (a + (b - a) * closestOnSegment(p, a, b));
  return glm::dot(d, d);
}

// Parameters s (on p1-q1) and t (on p2-q2) of the closest points of two segments.
void closestSegmentSegment(glm::vec3 p1, glm::vec3 q1, glm::vec3 p2, glm::vec3 q2, float& s, float& t);

// Squared distance of a point from a box of half-extents h, in the box's frame.
float pointBoxDist2(glm::vec3 local, glm::vec3 h);

// Parameter in [0, 1] of the point of segment a-b nearest to the box of
// half-extents h, both in the box's frame, and the squared distance there.
float closestSegmentBox(glm::vec3 a, glm::vec3 b, glm::vec3 h, float& dist2);

}  // namespace bf
