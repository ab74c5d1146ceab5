/*
 * Evaluates curves built from keys and from the ready-made shapes, comparing them with values
 * worked out by hand. Between two keys the result follows a cubic shaped by their tangents;
 * outside the keys the nearest end value holds.
 */
#include <gtest/gtest.h>

#include "platform/animation_curve.h"

namespace bf {
namespace {

TEST(AnimationCurve, EvaluatesBetweenKeysAndHoldsOutside) {
  struct Case {
    const char* name;
    AnimationCurve curve;
    float t;
    float expected;
  };
  // At a quarter, smooth-step gives 3 * 0.0625 - 2 * 0.015625 = 0.15625. The steep-start case adds
  // its outgoing tangent 2 times 0.140625, which makes 0.4375.
  const Case cases[] = {
      {"linear middle", AnimationCurve::linear(0, 0, 1, 2), 0.25f, 0.5f},
      {"linear before the first key", AnimationCurve::linear(0, 0, 1, 2), -3, 0},
      {"linear after the last key", AnimationCurve::linear(0, 0, 1, 2), 7, 2},
      {"ease in-out is smooth-step", AnimationCurve::easeInOut(0, 0, 1, 1), 0.25f, 0.15625f},
      {"ease in-out middle", AnimationCurve::easeInOut(0, 0, 1, 1), 0.5f, 0.5f},
      {"ease over a shifted range", AnimationCurve::easeInOut(2, 10, 4, 20), 3, 15},
      // Steep start, flat end: ahead of the straight line at the first quarter.
      {"hermite tangents", AnimationCurve({{0, 0, 0, 2}, {1, 1, 0, 0}}), 0.25f, 0.4375f},
      {"keys sorted on the way in", AnimationCurve({{1, 1, 1, 1}, {0, 0, 1, 1}}), 0.75f, 0.75f},
      {"three keys: second segment", AnimationCurve({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}}), 0.75f, 0.5f},
      {"a key at one time, twice: the later one holds", AnimationCurve({{0, 0}, {0.5f, 1}, {0.5f, 3}, {1, 3}}), 0.5f, 3},
      {"one key", AnimationCurve::constant(4), 0.3f, 4},
      {"no keys", AnimationCurve(), 0.3f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(c.curve.evaluate(c.t), c.expected, 1e-5f);
  }
}

TEST(AnimationCurve, EaseInOutIsMonotonicAndEndsExactly) {
  const AnimationCurve c = AnimationCurve::easeInOut(0, 0, 1, 1);
  float last = c.evaluate(0);
  EXPECT_EQ(last, 0.0f);
  for (int i = 1; i <= 100; ++i) {
    // The last step evaluates at exactly 1, so the climb is checked up to and including the end
    // key.
    const float v = c.evaluate(static_cast<float>(i) / 100);
    EXPECT_GE(v, last);
    last = v;
  }
  // Compared exactly, not nearly: an ease that stopped a rounding error short of its target would
  // fail.
  EXPECT_EQ(c.evaluate(1), 1.0f);
}

}  // namespace
}  // namespace bf
