// The unit shapes the 3D pass draws: their extents match what MeshPart.h promises and every
// triangle faces outwards with the winding the pass treats as front (culling would otherwise
// hide the outside and show the inside).
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "render/DrawList.h"
#include "render/ShapeGeometry.h"

namespace sundae::render {
namespace {

struct ShapeCase {
  const char* name;
  MeshShape shape;
  float capsuleHeight;
  Vec3 min, max;  // expected extent of the unit shape
};

class ShapeGeometryTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeGeometryTest, ExtentNormalsAndWinding) {
  const ShapeCase& c = GetParam();
  const ShapeGeometry g = BuildShape(c.shape, c.capsuleHeight);
  ASSERT_FALSE(g.indices.empty());
  ASSERT_EQ(g.indices.size() % 3, 0u);
  Vec3 lo(1e9f), hi(-1e9f);
  for (const ShapeVertex& v : g.vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
    EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
  }
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(lo[i], c.min[i], 1e-4f) << "axis " << i;
    EXPECT_NEAR(hi[i], c.max[i], 1e-4f) << "axis " << i;
  }
  int facing = 0;
  for (size_t t = 0; t < g.indices.size(); t += 3) {
    const ShapeVertex& a = g.vertices[g.indices[t]];
    const ShapeVertex& b = g.vertices[g.indices[t + 1]];
    const ShapeVertex& d = g.vertices[g.indices[t + 2]];
    const Vec3 cross = glm::cross(b.position - a.position, d.position - a.position);
    if (glm::length(cross) < 1e-7f) continue;  // the point of a cone or a pole
    const Vec3 outward = a.normal + b.normal + d.normal;
    // Clockwise seen from outside (x right, y up, looking along +z): the cross product of the
    // first two edges points back at the viewer, outwards.
    EXPECT_GT(glm::dot(cross, outward), 0.0f) << "triangle " << t / 3;
    ++facing;
  }
  EXPECT_GT(facing, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeGeometryTest,
    ::testing::Values(ShapeCase{"Box", MeshShape::Box, 0, Vec3(-0.5f), Vec3(0.5f)},
                      ShapeCase{"Sphere", MeshShape::Sphere, 0, Vec3(-0.5f), Vec3(0.5f)},
                      ShapeCase{"Cylinder", MeshShape::Cylinder, 0, Vec3(-0.5f), Vec3(0.5f)},
                      ShapeCase{"Cone", MeshShape::Cone, 0, Vec3(-0.5f), Vec3(0.5f)},
                      ShapeCase{"RoundCapsule", MeshShape::Capsule, 1, Vec3(-0.5f), Vec3(0.5f)},
                      ShapeCase{"TallCapsule", MeshShape::Capsule, 3, Vec3(-0.5f, -1.5f, -0.5f),
                                Vec3(0.5f, 1.5f, 0.5f)},
                      ShapeCase{"Plane", MeshShape::Plane, 0, Vec3(-0.5f, 0, -0.5f), Vec3(0.5f, 0, 0.5f)},
                      ShapeCase{"Quad", MeshShape::Quad, 0, Vec3(-0.5f, -0.5f, 0), Vec3(0.5f, 0.5f, 0)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShapeScaleTest, ACapsuleKeepsRoundCapsAtAnySize) {
  // A capsule 0.4 wide and 1.2 tall is drawn from the unit capsule of height 3, scaled evenly.
  const MeshPart part{MeshShape::Capsule, Vec3(0.4f, 1.2f, 0.4f)};
  const ShapeKey key = ShapeKeyOf(part);
  EXPECT_FLOAT_EQ(key.capsuleHeight, 3.0f);
  const Mat4 m = PartMatrix(part);
  const ShapeGeometry g = BuildShape(MeshShape::Capsule, key.capsuleHeight);
  float top = -1e9f, side = -1e9f;
  for (const ShapeVertex& v : g.vertices) {
    const Vec3 p(m * Vec4(v.position, 1));
    top = std::max(top, p.y);
    side = std::max(side, p.x);
  }
  EXPECT_NEAR(top, 0.6f, 1e-4f);
  EXPECT_NEAR(side, 0.2f, 1e-4f);
  // Shorter than wide is a ball; similar proportions share one mesh.
  EXPECT_FLOAT_EQ(CapsuleHeightFor(Vec3(1, 0.5f, 1)), 1.0f);
  EXPECT_EQ(ShapeKeyOf({MeshShape::Capsule, Vec3(0.5f, 1.0f, 0.5f)}),
            ShapeKeyOf({MeshShape::Capsule, Vec3(0.5f, 1.01f, 0.5f)}));
  EXPECT_FLOAT_EQ(CapsuleHeightFor(Vec3(0, 1, 0)), 1.0f);
}

}  // namespace
}  // namespace sundae::render
