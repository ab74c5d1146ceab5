/*
 * Exercises the vector and quaternion helpers with degenerate input, known rotations and limited
 * steps. Rotations are mostly judged by where they send an axis or by the angle between them,
 * because different Euler triples, and a quaternion and its negative, can describe the same
 * rotation.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math.h"

namespace bf {
namespace {

// One NaN or infinite component fails the check; a NaN would otherwise spread through later
// arithmetic.
bool finite(Quat q) { return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z); }
bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Math, ZeroVectorsNeverGiveNaN) {
  EXPECT_EQ(math::normalize(Vec3(0)), Vec3(0));
  EXPECT_EQ(math::normalize(Vec2(0)), Vec2(0));
  Quat current = math::euler(0, 45, 0);
  // With no direction to look along, the third argument comes back unchanged.
  EXPECT_EQ(math::lookRotation(Vec3(0), {0, 1, 0}, current), current);
  EXPECT_TRUE(finite(math::lookRotation({0, 1, 0})));   // straight along up
  EXPECT_TRUE(finite(math::lookRotation({0, -5, 0})));
  EXPECT_TRUE(finite(math::lookRotation({1, 0, 0}, Vec3(0))));  // no up at all
  EXPECT_TRUE(finite(math::rotateTowards(current, current, 10)));
  EXPECT_TRUE(finite(math::slerp(current, current, 0.5f)));
  // A quaternion and its negative are the same rotation, but a plain halfway blend of the two sums
  // to zero, which has no direction to normalize.
  EXPECT_TRUE(finite(math::slerp(current, -current, 0.5f)));
  // The distance to the target is zero here, so dividing by it would give NaN.
  EXPECT_TRUE(finite(math::moveTowards(Vec3(1), Vec3(1), 0)));
  EXPECT_TRUE(finite(math::moveTowards(Vec3(1), Vec3(1), 5)));
}

TEST(Math, LookRotationPointsForwardAlongTheDirection) {
  // Some directions are not unit length, so the rotated forward axis is compared with the
  // normalized direction.
  for (Vec3 dir : {Vec3(1, 0, 0), Vec3(0, 0, -1), Vec3(1, 0, 1), Vec3(0.2f, 0.5f, -1)}) {
    Quat q = math::lookRotation(dir);
    expectNear(q * Vec3(0, 0, 1), math::normalize(dir));
    EXPECT_GE((q * Vec3(0, 1, 0)).y, 0.0f);  // stays upright
  }
}

TEST(Math, EulerIsZThenXThenY) {
  // Fixes the signs: a yaw of 90 turns +Z to +X, a pitch of 90 turns +Z down to -Y, and a roll of
  // 90 turns +X to +Y.
  expectNear(math::euler(0, 90, 0) * Vec3(0, 0, 1), {1, 0, 0});
  expectNear(math::euler(90, 0, 0) * Vec3(0, 0, 1), {0, -1, 0});
  expectNear(math::euler(0, 0, 90) * Vec3(1, 0, 0), {0, 1, 0});
  // Z first, then X, then Y: (1,0,0) -> Z90 -> (0,1,0) -> X90 -> (0,0,1) -> Y90 -> (1,0,0)
  expectNear(math::euler(90, 90, 90) * Vec3(1, 0, 0), {1, 0, 0});
  for (Vec3 e : {Vec3(10, 20, 30), Vec3(0, 270, 0), Vec3(45, 0, 350)}) {
    Vec3 back = math::eulerAngles(math::euler(e));
    // Compares the rotations rather than the angles, as 350 and -10 degrees are equally good
    // answers.
    EXPECT_LT(math::angle(math::euler(back), math::euler(e)), 0.01f) << e.x << "," << e.y << "," << e.z;
  }
}

TEST(Math, RotateTowardsStepsByAtMostTheMaximum) {
  Quat from = math::euler(0, 0, 0), to = math::euler(0, 90, 0);
  Quat step = math::rotateTowards(from, to, 30);
  EXPECT_NEAR(math::angle(from, step), 30, 1e-2);
  // A step of 500 degrees exceeds the 90 that remain, so the result is the target, with no
  // overshoot.
  EXPECT_NEAR(math::angle(math::rotateTowards(from, to, 500), to), 0, 1e-2);
}

TEST(Math, MoveTowardsStopsAtTheTarget) {
  expectNear(math::moveTowards({0, 0, 0}, {10, 0, 0}, 3), {3, 0, 0});
  expectNear(math::moveTowards({0, 0, 0}, {1, 0, 0}, 3), {1, 0, 0});
  // The step is a size without a sign: moving from 0 toward -1 by 0.25 gives -0.25, and a step of
  // 4 stops at -1.
  EXPECT_FLOAT_EQ(math::moveTowards(0.0f, -1.0f, 0.25f), -0.25f);
  EXPECT_FLOAT_EQ(math::moveTowards(0.0f, -1.0f, 4.0f), -1.0f);
}

}  // namespace
}  // namespace bf
