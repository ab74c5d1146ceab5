#include "host/physics/closest_points.h"

#include <algorithm>

namespace bf {

using glm::vec3;

float pointBoxDist2(vec3 local, vec3 h) {
  vec3 q = glm::max(glm::abs(local) - h, vec3(0));
  return glm::dot(q, q);
}

// Along the segment the squared distance is a convex piecewise quadratic whose
// pieces break where the segment crosses a face plane; the minimum of each
// piece is exact.
float closestSegmentBox(vec3 a, vec3 b, vec3 h, float& dist2) {
  vec3 d = b - a;
  // 0, the crossings inside (0, 1) in order, 1: each crossing goes in as found.
  float ts[8];
  int n = 0;
  ts[n++] = 0;
  for (int i = 0; i < 3; ++i) {
    if (d[i] == 0) continue;
    for (float bound : {-h[i], h[i]}) {
      float t = (bound - a[i]) / d[i];
      if (t > 0 && t < 1) {
        int j = n++;
        for (; ts[j - 1] > t; --j) ts[j] = ts[j - 1];
        ts[j] = t;
      }
    }
  }
  ts[n++] = 1;
  float best = pointBoxDist2(a, h);
  float bestT = 0;
  for (int k = 0; k + 1 < n; ++k) {
    float t0 = ts[k], t1 = ts[k + 1];
    if (t1 <= t0) continue;
    vec3 mid = a + d * (0.5f * (t0 + t1));
    float qa = 0, qb = 0, qc = 0;
    for (int i = 0; i < 3; ++i) {
      float bound;
      if (mid[i] < -h[i]) bound = -h[i];
      else if (mid[i] > h[i]) bound = h[i];
      else continue;
      float e = a[i] - bound;
      qa += d[i] * d[i];
      qb += 2 * e * d[i];
      qc += e * e;
    }
    float t = qa > 0 ? std::clamp(-qb / (2 * qa), t0, t1) : t0;
    float v = std::max(0.0f, qa * t * t + qb * t + qc);
    if (v < best) {
      best = v;
      bestT = t;
    }
  }
  float atEnd = pointBoxDist2(b, h);
  if (atEnd < best) {
    best = atEnd;
    bestT = 1;
  }
  dist2 = best;
  return bestT;
}

}  // namespace bf
