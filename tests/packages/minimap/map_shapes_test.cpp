/*
 * Checks the flat coloured shapes that maps are drawn from. Fill, Rect and Stroke collect
 * triangles in a MapShapes, Over lifts the shapes added after it, and Build turns the result into
 * a mesh. The tests measure that mesh by its area seen from above, its bounds and its vertex
 * heights; the outlines' second coordinate becomes world z.
 */
#include "packages/minimap/map_shapes.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace ks::minimap {
namespace {

// Area of the mesh's triangles seen from above, and whether every one faces up.
float UpwardArea(const Mesh& m, bool& allUp) {
  float area = 0.0f;
  allUp = true;
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]], c = m.positions[m.indices[i + 2]];
    // The y part of the cross product is twice the triangle's area on the ground, and it is
    // positive when the triangle faces up.
    const Vec3 n = glm::cross(b - a, c - a);
    if (n.y <= 0.0f) allUp = false;
    // Triangles facing down still add their area, and overlapping ones count twice, so the total
    // also reveals a bad triangulation.
    area += 0.5f * std::abs(n.y);
  }
  return area;
}

TEST(MapShapesTest, FillsRectanglesAndOutlinesOfEitherWindingFacingUp) {
  struct Case {
    std::vector<Vec2> outline;
    float area;
  };
  const Case cases[] = {
      {{{0, 0}, {10, 0}, {10, 4}, {0, 4}}, 40.0f},                // counter-clockwise
      {{{0, 0}, {0, 4}, {10, 4}, {10, 0}}, 40.0f},                // clockwise
      {{{0, 0}, {6, 0}, {6, 2}, {2, 2}, {2, 6}, {0, 6}}, 20.0f},  // an L, not convex
  };
  // The L is a 6 by 2 bar plus a 2 by 4 leg, 12 + 8 = 20. Filling it like a convex shape would
  // cover the notch and give a different area.
  for (const Case& c : cases) {
    MapShapes shapes;
    shapes.Fill(c.outline, Vec4(1.0f));
    bool up = false;
    EXPECT_NEAR(UpwardArea(*shapes.Build(), up), c.area, 1e-3f);
    EXPECT_TRUE(up);
  }
  MapShapes rect;
  rect.Rect({-2, -3}, {2, 3}, Vec4(1.0f));
  bool up = false;
  EXPECT_NEAR(UpwardArea(*rect.Build(), up), 24.0f, 1e-3f);
  EXPECT_TRUE(up);
}

TEST(MapShapesTest, AStrokeIsABandAsWideAsAskedAlongTheLine) {
  MapShapes band;
  band.Stroke({{0, 0}, {20, 0}}, 4.0f, Vec4(1.0f));
  const MeshPtr m = band.Build();
  bool up = false;
  // 20 long times 4 wide gives 80, which leaves no room for caps beyond the ends.
  EXPECT_NEAR(UpwardArea(*m, up), 80.0f, 1e-3f);
  EXPECT_TRUE(up);
  EXPECT_NEAR(m->bounds().min().z, -2.0f, 1e-4f);
  EXPECT_NEAR(m->bounds().max().z, 2.0f, 1e-4f);
  // A turn gets a joint, so the corner is filled; a single point or repeated points draw nothing.
  MapShapes turn;
  turn.Stroke({{0, 0}, {10, 0}, {10, 10}}, 2.0f, Vec4(1.0f));
  // Two straight pieces take two triangles each, so anything above 4 belongs to the joint.
  EXPECT_GT(turn.triangleCount(), 4);
  MapShapes dot;
  dot.Stroke({{3, 3}, {3, 3}}, 2.0f, Vec4(1.0f)).Stroke({{1, 1}}, 2.0f, Vec4(1.0f));
  EXPECT_EQ(dot.triangleCount(), 0);
}

TEST(MapShapesTest, OverRaisesWhatComesNextSoItShowsOnTop) {
  MapShapes shapes(-0.6f, 0.05f);
  shapes.Rect({0, 0}, {10, 10}, Vec4(1.0f)).Over().Rect({2, 2}, {4, 4}, Vec4(0.5f));
  const MeshPtr m = shapes.Build();
  // Each rectangle is two triangles with corners of their own, 6 vertices, so the first shape
  // fills 0 to 5 and the raised one 6 to 11.
  ASSERT_EQ(m->positions.size(), 12u);
  for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(m->positions[i].y, -0.6f);
  for (int i = 6; i < 12; ++i) EXPECT_FLOAT_EQ(m->positions[i].y, -0.55f);
  EXPECT_EQ(m->colors[11], Vec4(0.5f));
  EXPECT_EQ(m->normals.size(), m->positions.size());
}

}  // namespace
}  // namespace ks::minimap
