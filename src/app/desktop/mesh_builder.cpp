/*
 * Builds small triangle meshes from formulas, with no index buffer and no shared vertices. Solids
 * pass a point inside themselves to addFacing, which picks winding and normal from it, so the
 * order in which corners are listed does not matter. Round solids are profiles that lathe turns
 * about y; flat shapes go through addOriented, which invents such a point behind the face.
 * primitiveMesh picks a builder by name.
 */
#include "app/desktop/mesh_builder.h"

#include <cmath>

namespace bf::desktop {

namespace {

constexpr float kPi = 3.14159265358979f;

// Adds a triangle wound so that its face normal points away from `inside`.
void addFacing(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 inside) {
  // The cross product's length is twice the triangle's area, so the test below drops faces without
  // area before the division by it.
  glm::vec3 n = glm::cross(b - a, c - a);
  const float len = glm::length(n);
  if (len < 1e-9f) return;  // degenerate (a pole's sliver): nothing to see
  n /= len;
  // A normal pointing back towards `inside` means the winding is reversed. Swapping two corners
  // turns it round, and the normal is negated to match.
  if (glm::dot(n, (a + b + c) / 3.0f - inside) < 0) {
    std::swap(b, c);
    n = -n;
  }
  m.vertices.push_back({a, n});
  m.vertices.push_back({b, n});
  m.vertices.push_back({c, n});
}

void addQuadFacing(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 inside) {
  addFacing(m, a, b, c, inside);
  addFacing(m, a, c, d, inside);
}

// Adds a triangle with a given outward normal direction.
void addOriented(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 normal) {
  // The point lies one `normal` behind the centre, so the dot product in addFacing becomes dot(n,
  // normal) and its sign alone decides the winding.
  addFacing(m, a, b, c, (a + b + c) / 3.0f - normal);
}

glm::vec3 ring(float angle, float radius, float y) { return {std::cos(angle) * radius, y, std::sin(angle) * radius}; }

// A convex solid of revolution about y through `profile` (radius, y) points
// from the bottom to the top; its middle is inside every face.
MeshData lathe(const std::vector<glm::vec2>& profile, int segments) {
  MeshData m;
  // Halfway up the axis. The profile must not be empty, and this point must lie inside the solid
  // or faces would turn inwards.
  const glm::vec3 inside{0, (profile.front().y + profile.back().y) * 0.5f, 0};
  for (int s = 0; s < segments; ++s) {
    const float a0 = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
    const float a1 = 2 * kPi * static_cast<float>(s + 1) / static_cast<float>(segments);
    for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
      const glm::vec2 p = profile[i], q = profile[i + 1];
      const glm::vec3 a = ring(a0, p.x, p.y), b = ring(a1, p.x, p.y);
      const glm::vec3 c = ring(a1, q.x, q.y), d = ring(a0, q.x, q.y);
      // On the axis a ring shrinks to one point: at the bottom a equals b, at the top c equals d.
      // One triangle then fills the band instead of a quad.
      if (p.x < 1e-6f) addFacing(m, a, c, d, inside);
      else if (q.x < 1e-6f) addFacing(m, a, b, c, inside);
      else addQuadFacing(m, a, b, c, d, inside);
    }
  }
  return m;
}

}  // namespace

MeshData makeCube() {
  MeshData m;
  const float h = 0.5f;
  for (int axis = 0; axis < 3; ++axis) {
    for (float sign : {-1.0f, 1.0f}) {
      glm::vec3 n{0}, u{0}, v{0};
      n[axis] = sign;
      // The two other axes span the face, each half a side long. For axis 0 they are y and z, and
      // the corners lie at c plus or minus both.
      u[(axis + 1) % 3] = h;
      v[(axis + 2) % 3] = h;
      const glm::vec3 c = n * h;
      addQuadFacing(m, c - u - v, c + u - v, c + u + v, c - u + v, {0, 0, 0});
    }
  }
  return m;
}

MeshData makeSphere(int segments, int rings) {
  std::vector<glm::vec2> profile;
  for (int r = 0; r <= rings; ++r) {
    const float t = kPi * static_cast<float>(r) / static_cast<float>(rings) - kPi / 2;
    profile.push_back({std::cos(t) * 0.5f, std::sin(t) * 0.5f});
  }
  // Cosine leaves a tiny remainder at the poles. An exact zero puts both ends on the axis, so the
  // surface closes in a point.
  profile.front().x = profile.back().x = 0;
  return lathe(profile, segments);
}

MeshData makeCylinder(int segments) {
  // The first and last profile steps run between the axis and the rim, so they become the flat
  // caps.
  return lathe({{0, -1}, {0.5f, -1}, {0.5f, 1}, {0, 1}}, segments);
}

MeshData makeCapsule(int segments, int capRings) {
  std::vector<glm::vec2> profile;
  for (int r = 0; r <= capRings; ++r) {
    const float t = -kPi / 2 + (kPi / 2) * static_cast<float>(r) / static_cast<float>(capRings);
    profile.push_back({std::cos(t) * 0.5f, -0.5f + std::sin(t) * 0.5f});
  }
  // The lower cap ends at radius 0.5, y -0.5 and the upper one starts at y 0.5. The band that
  // lathe draws between those two points is the straight wall.
  for (int r = 0; r <= capRings; ++r) {
    const float t = (kPi / 2) * static_cast<float>(r) / static_cast<float>(capRings);
    profile.push_back({std::cos(t) * 0.5f, 0.5f + std::sin(t) * 0.5f});
  }
  profile.front().x = profile.back().x = 0;
  return lathe(profile, segments);
}

MeshData makeCone(int segments) { return lathe({{0, -0.5f}, {0.5f, -0.5f}, {0, 0.5f}}, segments); }

MeshData makePlane() {
  MeshData m;
  const float h = 5;
  addOriented(m, {-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {0, 1, 0});
  addOriented(m, {-h, 0, -h}, {h, 0, h}, {-h, 0, h}, {0, 1, 0});
  return m;
}

MeshData makeQuad() {
  MeshData m;
  const float h = 0.5f;
  addOriented(m, {-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {0, 0, -1});
  addOriented(m, {-h, -h, 0}, {h, h, 0}, {-h, h, 0}, {0, 0, -1});
  return m;
}

MeshData makeDisc(int segments) {
  MeshData m;
  for (int s = 0; s < segments; ++s) {
    const float a0 = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
    const float a1 = 2 * kPi * static_cast<float>(s + 1) / static_cast<float>(segments);
    addOriented(m, {0, 0, 0}, ring(a0, 0.5f, 0), ring(a1, 0.5f, 0), {0, 1, 0});
  }
  return m;
}

MeshData makeArrow() {
  MeshData m;
  // A head and a short shaft, tip at x = 0.5.
  addOriented(m, {0.5f, 0, 0}, {0.0f, 0.4f, 0}, {0.0f, -0.4f, 0}, {0, 0, 1});
  addOriented(m, {0.0f, 0.15f, 0}, {-0.5f, 0.15f, 0}, {-0.5f, -0.15f, 0}, {0, 0, 1});
  addOriented(m, {0.0f, 0.15f, 0}, {-0.5f, -0.15f, 0}, {0.0f, -0.15f, 0}, {0, 0, 1});
  return m;
}

const std::vector<std::string_view>& primitiveMeshNames() {
  static const std::vector<std::string_view> names = {"cube",  "sphere", "cylinder", "capsule",
                                                      "cone", "plane",  "quad"};
  return names;
}

// A new name must be added both here and in primitiveMeshNames. The disc and the arrow are in
// neither, so code gets them by calling their builders.
std::optional<MeshData> primitiveMesh(std::string_view name) {
  if (name == "cube") return makeCube();
  if (name == "sphere") return makeSphere();
  if (name == "cylinder") return makeCylinder();
  if (name == "capsule") return makeCapsule();
  if (name == "cone") return makeCone();
  if (name == "plane") return makePlane();
  if (name == "quad") return makeQuad();
  return std::nullopt;
}

}  // namespace bf::desktop
