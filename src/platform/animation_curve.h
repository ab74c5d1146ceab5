#pragma once
// A curve over 0..1 set by content (the lucky wheel's spin easing): keys with a
// value and in / out slopes, Hermite between keys, held flat outside them.
#include <vector>

namespace bf {

struct CurveKey {
  float time = 0;
  float value = 0;
  float inTangent = 0;   // slope arriving at the key
  float outTangent = 0;  // slope leaving it
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys may come in any order; they are kept sorted by time.
  explicit AnimationCurve(std::vector<CurveKey> keys);

  // Straight line from (t0, v0) to (t1, v1).
  static AnimationCurve linear(float t0, float v0, float t1, float v1);
  // Flat at both ends (smooth-step between them).
  static AnimationCurve easeInOut(float t0, float v0, float t1, float v1);
  static AnimationCurve constant(float value);

  // Value at `t`; the first or last key's value outside their range, 0 with no keys.
  float evaluate(float t) const;

  const std::vector<CurveKey>& keys() const { return keys_; }

 private:
  std::vector<CurveKey> keys_;
};

}  // namespace bf
