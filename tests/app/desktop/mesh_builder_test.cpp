#include "app/desktop/mesh_builder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace bf::desktop {
namespace {

glm::vec3 lowCorner(const MeshData& m) {
  glm::vec3 lo(1e9f);
  for (const auto& v : m.vertices) lo = glm::min(lo, v.position);
  return lo;
}
glm::vec3 highCorner(const MeshData& m) {
  glm::vec3 hi(-1e9f);
  for (const auto& v : m.vertices) hi = glm::max(hi, v.position);
  return hi;
}

// Whole triangles, unit normals, each the face's own normal and wound
// counter-clockwise about it, and (for the closed solids) pointing outwards.
void expectWellFormed(const MeshData& m, bool closedSolid) {
  ASSERT_FALSE(m.vertices.empty());
  ASSERT_EQ(m.vertices.size() % 3, 0u);
  const glm::vec3 centre = (lowCorner(m) + highCorner(m)) * 0.5f;
  for (std::size_t i = 0; i < m.vertices.size(); i += 3) {
    const auto &a = m.vertices[i], &b = m.vertices[i + 1], &c = m.vertices[i + 2];
    ASSERT_NEAR(glm::length(a.normal), 1.0f, 1e-5f) << "vertex " << i;
    EXPECT_EQ(a.normal, b.normal);
    EXPECT_EQ(a.normal, c.normal);
    const glm::vec3 face = glm::normalize(glm::cross(b.position - a.position, c.position - a.position));
    EXPECT_NEAR(glm::dot(face, a.normal), 1.0f, 1e-4f) << "triangle " << i / 3 << " wound against its normal";
    if (closedSolid) {
      EXPECT_GT(glm::dot(a.normal, (a.position + b.position + c.position) / 3.0f - centre), 0)
          << "triangle " << i / 3 << " faces inwards";
    }
  }
}

TEST(MeshBuilder, EveryNamedPrimitiveIsWellFormedWithTheContentsSizes) {
  struct Case {
    std::string_view name;
    std::size_t vertices;
    glm::vec3 low, high;
    bool closed;
    float slack = 1e-3f;  // a sphere of 7 rings has no vertex on its equator
  };
  // 12 segments: sphere 7 rings (2 caps of 12 + 5 bands of 24 triangles),
  // cylinder (2 caps + a band), capsule 3+3 cap rings (2 caps + 4 bands + the side).
  const Case cases[] = {
      {"cube", 36, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
      {"sphere", 3 * (2 * 12 + 5 * 24), {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true, 0.015f},
      {"cylinder", 3 * (12 + 24 + 12), {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
      {"capsule", 3 * (2 * 12 + 4 * 24 + 24), {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
      {"cone", 3 * (12 + 12), {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
      {"plane", 6, {-5, 0, -5}, {5, 0, 5}, false},
      {"quad", 6, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, false},
  };
  ASSERT_EQ(primitiveMeshNames().size(), std::size(cases));
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    auto m = primitiveMesh(c.name);
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->vertices.size(), c.vertices);
    expectWellFormed(*m, c.closed);
    const glm::vec3 lo = lowCorner(*m), hi = highCorner(*m);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(lo[k], c.low[k], c.slack) << "axis " << k;
      EXPECT_NEAR(hi[k], c.high[k], c.slack) << "axis " << k;
    }
  }
  EXPECT_FALSE(primitiveMesh("teapot").has_value());
}

TEST(MeshBuilder, FlatPiecesFaceTheirWay) {
  for (const auto& v : makePlane().vertices) EXPECT_EQ(v.normal, glm::vec3(0, 1, 0));
  for (const auto& v : makeQuad().vertices) EXPECT_EQ(v.normal, glm::vec3(0, 0, -1));
  for (const auto& v : makeDisc().vertices) EXPECT_EQ(v.normal, glm::vec3(0, 1, 0));
  expectWellFormed(makeArrow(), false);
  // The arrow's tip is its far right point: it points along +x.
  EXPECT_NEAR(highCorner(makeArrow()).x, 0.5f, 1e-6f);
}

}  // namespace
}  // namespace bf::desktop
