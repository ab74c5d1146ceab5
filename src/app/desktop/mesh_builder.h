#pragma once
// The low-poly primitives every MeshRenderer names, built in code as flat-shaded
// triangle lists (each face its own normal, for the faceted look). Sizes follow
// the content's convention: cube 1 on a side, sphere 1 across, cylinder and
// capsule 1 across and 2 tall, plane 10 x 10 facing up, quad 1 x 1 facing -z,
// all centred on the origin.
#include <optional>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace bf::desktop {

struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;
};

// Triangles, three vertices each, wound counter-clockwise seen from the side
// the normal points to (right-handed).
struct MeshData {
  std::vector<MeshVertex> vertices;
};

MeshData makeCube();
MeshData makeSphere(int segments = 12, int rings = 7);
MeshData makeCylinder(int segments = 12);
MeshData makeCapsule(int segments = 12, int capRings = 3);
MeshData makeCone(int segments = 12);
MeshData makePlane();
MeshData makeQuad();
// A flat disc in the xz plane facing up, 1 across (blob shadows, markers).
MeshData makeDisc(int segments = 16);
// A flat arrow in the xy plane pointing along +x, 1 long (screen-edge indicators).
MeshData makeArrow();

// The names content may give a MeshRenderer, in a fixed order.
const std::vector<std::string_view>& primitiveMeshNames();
// The mesh of a name; none for a name the front end does not know.
std::optional<MeshData> primitiveMesh(std::string_view name);

}  // namespace bf::desktop
