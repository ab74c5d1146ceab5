#pragma once
// Collider shapes placed in the world, and exact overlap tests between them.
// Overlap means the solids share interior points: touching is not overlapping.
// These replace Bullet's contactPairTest for trigger pairs, which runs GJK and
// EPA per pair and is far too slow for hundreds of sights a step; the tests
// are checked against Bullet in tests/host/physics_shapes_test.cpp.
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

}  // namespace bf
