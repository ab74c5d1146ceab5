#pragma once
// Vector and rotation helpers on glm. None of them returns NaN: a zero vector
// normalises to zero, a look rotation along a zero vector keeps the current
// rotation, and the rotate-toward, slerp and move-toward family stay finite.
// Angles are in degrees; forward is +Z, up is +Y.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace bf {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;

namespace math {

constexpr float kEpsilon = 1e-6f;

Vec3 normalize(Vec3 v);
Vec2 normalize(Vec2 v);
float magnitude(Vec3 v);
// The rotation whose forward is `forward` and whose up is as near `up` as it can
// be; `current` when forward is zero.
Quat lookRotation(Vec3 forward, Vec3 up = {0, 1, 0}, Quat current = Quat(1, 0, 0, 0));
// Turns `from` toward `to` by at most maxDegrees.
Quat rotateTowards(Quat from, Quat to, float maxDegrees);
// Spherical interpolation along the shorter arc; t clamped to 0..1.
Quat slerp(Quat a, Quat b, float t);
// Rotation from Euler angles: about Z, then X, then Y.
Quat euler(float xDegrees, float yDegrees, float zDegrees);
inline Quat euler(Vec3 degrees) { return euler(degrees.x, degrees.y, degrees.z); }
Vec3 eulerAngles(Quat q);  // each in 0..360
float angle(Quat a, Quat b);  // degrees between two rotations
Vec3 moveTowards(Vec3 current, Vec3 target, float maxDistance);
float moveTowards(float current, float target, float maxDelta);
float lerp(float a, float b, float t);  // t clamped
Vec3 lerp(Vec3 a, Vec3 b, float t);     // t clamped
float clamp01(float t);
float distance(Vec3 a, Vec3 b);

}  // namespace math
}  // namespace bf
