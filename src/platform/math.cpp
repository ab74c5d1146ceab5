/*
 * Stateless vector and quaternion helpers on glm. Lengths and ratios are checked before a
 * division, and cosines and sines are clamped before acos or asin, so rounding cannot push them
 * out of range. The rotation functions build on each other: rotateTowards measures the gap with
 * angle and hands a fraction of it to slerp.
 */
#include "platform/math.h"

#include <algorithm>
#include <cmath>

namespace bf::math {

Vec3 normalize(Vec3 v) {
  float m = glm::length(v);
  return m > kEpsilon ? v / m : Vec3(0);
}

Vec2 normalize(Vec2 v) {
  float m = glm::length(v);
  return m > kEpsilon ? v / m : Vec2(0);
}

float magnitude(Vec3 v) { return glm::length(v); }

Quat lookRotation(Vec3 forward, Vec3 up, Quat current) {
  Vec3 z = normalize(forward);
  if (z == Vec3(0)) return current;
  Vec3 x = glm::cross(normalize(up), z);
  // A zero `up` also ends here, since its cross product has no length either.
  if (glm::length(x) < kEpsilon) {
    // Looking straight along `up`: any right vector at a right angle will do.
    x = glm::cross(std::abs(z.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0), z);
  }
  x = normalize(x);
  Vec3 y = glm::cross(z, x);
  return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

float angle(Quat a, Quat b) {
  // q and -q are the same rotation, hence abs. The dot is the cosine of half the angle: 0.7071
  // gives 45, doubled to 90 degrees.
  float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  return glm::degrees(2.0f * std::acos(d));
}

Quat slerp(Quat a, Quat b, float t) {
  t = clamp01(t);
  a = glm::normalize(a);
  b = glm::normalize(b);
  if (glm::dot(a, b) < 0) b = -b;
  Quat r = glm::slerp(a, b, t);  // glm falls back to lerp for near-equal inputs
  return glm::normalize(r);
}

Quat rotateTowards(Quat from, Quat to, float maxDegrees) {
  float total = angle(from, to);
  // Nearly equal rotations snap to the target, which also keeps a zero total out of the division
  // below. Otherwise 90 degrees apart with a limit of 30 gives t = 1/3.
  if (total < 1e-4f) return glm::normalize(to);
  return slerp(from, to, std::min(1.0f, maxDegrees / total));
}

Quat euler(float xDegrees, float yDegrees, float zDegrees) {
  Quat qx = glm::angleAxis(glm::radians(xDegrees), Vec3(1, 0, 0));
  Quat qy = glm::angleAxis(glm::radians(yDegrees), Vec3(0, 1, 0));
  Quat qz = glm::angleAxis(glm::radians(zDegrees), Vec3(0, 0, 1));
  return qy * qx * qz;
}

Vec3 eulerAngles(Quat q) {
  // Inverse of euler(): q = Ry * Rx * Rz.
  q = glm::normalize(q);
  glm::mat3 m = glm::mat3_cast(q);
  // m[col][row]; rotation matrix R = Ry Rx Rz gives R[2][1] = -sin(x).
  float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // With x near ±90 degrees, y and z turn about the same axis, so z is fixed at 0 and y carries
    // the whole turn.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  auto wrap = [](float deg) {
    // fmod keeps the sign, so -30 stays -30 and becomes 330.
    deg = std::fmod(deg, 360.0f);
    return deg < 0 ? deg + 360.0f : deg;
  };
  return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

Vec3 moveTowards(Vec3 current, Vec3 target, float maxDistance) {
  Vec3 d = target - current;
  float m = glm::length(d);
  if (m <= maxDistance || m < kEpsilon) return target;
  return current + d / m * maxDistance;
}

float moveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

float clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }
float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * clamp01(t); }
float distance(Vec3 a, Vec3 b) { return glm::length(a - b); }

}  // namespace bf::math
