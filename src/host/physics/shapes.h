#pragma once
// Collider shapes placed in the world, and exact overlap tests between them.
// Overlap means the solids share interior points: touching is not overlapping.
// These replace Bullet's contactPairTest for trigger pairs, which runs GJK and
// EPA per pair and is far too slow for hundreds of sights a step; the tests
// are checked against Bullet in tests/host/physics_shapes_test.cpp.
#include <bit>
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace bf {

struct WorldShape {
  enum class Kind { Box, Sphere, Capsule };
  Kind kind = Kind::Sphere;
  glm::vec3 center{0};
  glm::mat3 axes{1};         // box axes (columns), world space
  glm::vec3 halfExtents{0};  // box
  float radius = 0;          // sphere, capsule
  glm::vec3 segA{0}, segB{0};  // capsule core segment ends
};

struct Aabb {
  glm::vec3 min{0}, max{0};
};

Aabb boundsOf(const WorldShape& s);

// Where a child at the origin of a root object (position p, rotation q, scale
// s) lies, to the bit as the root's world matrix puts it: p with any zero made
// +0. False when that is not sure (a pose not finite, a rotation or scale so
// large the matrix could overflow); then only the matrix says.
bool originUnderRoot(glm::vec3 p, glm::quat q, glm::vec3 s, glm::vec3& out);
bool overlaps(const WorldShape& a, const WorldShape& b);

// p + q * offset, to the bit. A finite rotation turns a +0 offset into +0
// exactly, so a collider centred on its object (most of them) skips it; the
// +0 added still makes a -0 in p a +0, as the rotated offset would.
inline glm::vec3 offsetBy(glm::vec3 p, glm::quat q, glm::vec3 offset) {
  auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
  constexpr std::uint32_t kExponent = 0x7f800000u;
  auto finite = [&bits](float f) { return (bits(f) & kExponent) != kExponent; };
  if ((bits(offset.x) | bits(offset.y) | bits(offset.z)) == 0 && finite(q.x) && finite(q.y) && finite(q.z) &&
      finite(q.w))
    return p + glm::vec3(0.0f);
  return p + q * offset;
}

}  // namespace bf
