#pragma once
// Closest points between segments, points and boxes: the distance queries that
// the overlap tests (shapes.cpp) and the sweeps (sweeps.cpp) share.
#include <algorithm>

#include <glm/glm.hpp>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

namespace bf {

// t < 0 ? 0 : t > 1 ? 1 : t, NaN kept, without a branch: the compiler will not
// make the ternaries maxss and minss itself, and in hot loops of pairs the
// branch is a coin toss.
inline float clamp01(float t) {
#if defined(__SSE2__)
  // maxss(a, b) is a > b ? a : b and minss(a, b) a < b ? a : b: the same as the ternaries.
  __m128 v = _mm_max_ss(_mm_setzero_ps(), _mm_set_ss(t));
  return _mm_cvtss_f32(_mm_min_ss(_mm_set_ss(1.0f), v));
#else
  t = t < 0.0f ? 0.0f : t;
  return t > 1.0f ? 1.0f : t;
#endif
}

// Parameter in [0, 1] of the point of segment a-b nearest to p.
inline float closestOnSegment(glm::vec3 p, glm::vec3 a, glm::vec3 b) {
  glm::vec3 ab = b - a;
  float len2 = glm::dot(ab, ab);
  if (!(len2 > 0)) return 0.0f;
  return clamp01(glm::dot(p - a, ab) / len2);
}

// Squared distance of p from segment a-b.
inline float pointSegmentDistance2(glm::vec3 p, glm::vec3 a, glm::vec3 b) {
  glm::vec3 d = p - (a + (b - a) * closestOnSegment(p, a, b));
  return glm::dot(d, d);
}

// Parameters s (on p1-q1) and t (on p2-q2) of the closest points of two segments
// (Ericson, Real-Time Collision Detection 5.1.9). Inline: the sweeps call it in
// their innermost loop.
inline void closestSegmentSegment(glm::vec3 p1, glm::vec3 q1, glm::vec3 p2, glm::vec3 q2, float& s, float& t) {
  glm::vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
  constexpr float eps = 1e-12f;
  s = 0;
  t = 0;
  if (a <= eps && e <= eps) return;
  if (a <= eps) {
    t = std::clamp(f / e, 0.0f, 1.0f);
    return;
  }
  float c = glm::dot(d1, r);
  if (e <= eps) {
    s = std::clamp(-c / a, 0.0f, 1.0f);
    return;
  }
  float b = glm::dot(d1, d2);
  float denom = a * e - b * b;
  s = denom > eps ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
  t = (b * s + f) / e;
  if (t < 0) {
    t = 0;
    s = std::clamp(-c / a, 0.0f, 1.0f);
  } else if (t > 1) {
    t = 1;
    s = std::clamp((b - c) / a, 0.0f, 1.0f);
  }
}

// Squared distance of a point from a box of half-extents h, in the box's frame.
float pointBoxDist2(glm::vec3 local, glm::vec3 h);

// Parameter in [0, 1] of the point of segment a-b nearest to the box of
// half-extents h, both in the box's frame, and the squared distance there.
float closestSegmentBox(glm::vec3 a, glm::vec3 b, glm::vec3 h, float& dist2);

}  // namespace bf
