#pragma once
// Holding confined bodies inside an arena (ArenaBounds): the arena as four
// upright planes, how far a placed shape reaches across them, and the
// shortest move that brings it back between them.
#include <glm/glm.hpp>

#include "host/physics/shapes.h"
#include "host/physics/sweeps.h"

namespace bf {

// Inside when |dot(p - center, axis[k])| <= half[k] for k = 0, 1.
struct ArenaPlanes {
  glm::vec3 center{0};
  glm::vec3 axis[2]{{1, 0, 0}, {0, 0, 1}};
  float half[2]{0, 0};
};

// What a body covers across the arena: along each axis, the least and the
// most of dot(x - center, axis) over its shapes. Empty until a shape is added.
struct ArenaReach {
  float lo[2]{1e30f, 1e30f};
  float hi[2]{-1e30f, -1e30f};
  bool empty() const { return lo[0] > hi[0]; }
  void add(const ArenaPlanes& arena, const WorldShape& s);
  void add(const ArenaPlanes& arena, const MovingCapsule& m);
  void addPoint(const ArenaPlanes& arena, glm::vec3 p);

 private:
  void addSpan(int k, float lo, float hi);
};

// The shortest move that brings what `reach` covers between the planes; one
// too wide for them is centred between them. Nothing for an empty reach, nor
// for an overrun within a tenth of a millimetre (a body resting on an edge).
glm::vec3 shiftInto(const ArenaPlanes& arena, const ArenaReach& reach);

}  // namespace bf
