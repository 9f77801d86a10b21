/*
 * Measures finished meshes and triangulated outlines against values worked out by hand. Most tests
 * fill a MeshBuilder, build the mesh and inspect its arrays through two helpers: one sums a signed
 * volume, the other compares each triangle's winding with the stored normals. They catch different
 * mistakes, since the volume ignores normals and the normal check ignores missing triangles. One
 * test projects a box to the screen, which ties the outward winding to the culling direction.
 */
#include "engine/render/mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "engine/render/projection.h"

namespace ks {
namespace {

// Volume by the divergence theorem: positive when every triangle faces outwards.
float SignedVolume(const Mesh& m) {
  double v = 0.0;
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    const Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], c = m.positions[m.indices[t + 2]];
    // Each term is six times the signed volume of the tetrahedron between the origin and the
    // triangle. Parts outside the body cancel, so a closed mesh may lie anywhere, such as the box
    // centred at (1, 2, 3).
    v += glm::dot(a, glm::cross(b, c));
  }
  return static_cast<float>(v / 6.0);
}

// Every triangle's winding agrees with its vertices' normals.
int TrianglesAgainstTheirNormals(const Mesh& m) {
  int wrong = 0;
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    const uint32_t ia = m.indices[t], ib = m.indices[t + 1], ic = m.indices[t + 2];
    const Vec3 n = glm::cross(m.positions[ib] - m.positions[ia], m.positions[ic] - m.positions[ia]);
    // A triangle without area has no direction to compare, so it counts as neither right nor
    // wrong.
    if (glm::length(n) < 1e-9f) continue;
    const Vec3 avg = m.normals[ia] + m.normals[ib] + m.normals[ic];
    if (glm::dot(n, avg) <= 0.0f) ++wrong;
  }
  return wrong;
}

const std::vector<Vec2> kLShape = {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 3}, {0, 3}};  // area 6

struct Shape {
  std::string name;
  std::function<void(MeshBuilder&)> build;
  int vertices;
  int triangles;
  float volume;
  float tolerance;
};

TEST(MeshBuilder, ShapesHaveTheirCountsVolumesAndOutwardWinding) {
  const float octagon = 2.0f * std::sqrt(2.0f);  // area of an 8-gon of radius 1
  const std::vector<Shape> shapes = {
      {"box",
       [](MeshBuilder& b) {
         // The second argument is the full size: 2 * 3 * 4 = 24. Each face needs its own normals,
         // hence 6 faces of 4 vertices rather than 8 shared corners.
         b.AddBox({1, 2, 3}, {2, 3, 4}, Vec4(1));
       },
       24, 12, 24.0f, 1e-3f},
      {"cylinder",
       [](MeshBuilder& b) {
         // Base area times height is about 2.83 * 2 = 5.66.
         b.AddCylinder({0, 0, 0}, 1.0f, 2.0f, 8, Vec4(1));
       },
       54, 32, octagon * 2, 1e-3f},
      // A cone: bottom disc and one slanted band closing at the apex.
      {"lathe cone",
       [](MeshBuilder& b) {
         // A third of the base area times the height of 3 is the octagon's area again.
         b.AddLathe({{0, 0}, {1, 0}, {0, 3}}, 8, Vec4(1));
       },
       36, 16, octagon, 1e-3f},
      {"L-shaped extrusion", [](MeshBuilder& b) { b.AddExtrusion(kLShape, 1.0f, 2.5f, Vec4(1)); }, 36, 20, 15.0f,
       1e-3f},
      {"L-shape wound the other way",
       [](MeshBuilder& b) {
         // The reversed outline must still give outward faces, so the volume stays +6. The 36
         // vertices are 2 caps of 6 and 6 walls of 4; the 20 triangles are 2 * 4 for the caps and
         // 6 * 2 for the walls.
         b.AddExtrusion({kLShape.rbegin(), kLShape.rend()}, 0.0f, 1.0f, Vec4(1));
       },
       36, 20, 6.0f, 1e-3f},
  };
  for (const Shape& s : shapes) {
    MeshBuilder b;
    s.build(b);
    const MeshPtr m = b.Build();
    EXPECT_EQ(m->vertexCount(), s.vertices) << s.name;
    EXPECT_EQ(m->triangleCount(), s.triangles) << s.name;
    EXPECT_EQ(m->normals.size(), m->positions.size()) << s.name;
    EXPECT_EQ(m->colors.size(), m->positions.size()) << s.name;
    EXPECT_EQ(m->uvs.size(), m->positions.size()) << s.name;
    EXPECT_NEAR(SignedVolume(*m), s.volume, s.tolerance) << s.name;
    EXPECT_EQ(TrianglesAgainstTheirNormals(*m), 0) << s.name;
    for (const Vec3& n : m->normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f) << s.name;
  }
}

TEST(MeshBuilder, FrontFacesWindClockwiseOnScreen) {
  // The renderer culls with glFrontFace(GL_CW): the face towards the camera must come out
  // clockwise in normalised device coordinates, the far face counter-clockwise.
  const MeshPtr box = MeshBuilder().AddBox({0, 0, 10}, {2, 2, 2}, Vec4(1)).Build();
  // The quaternion's w comes first, so this is no rotation: the eye looks along +Z and the box's
  // near face is the one whose normal is -Z.
  const Mat4 vp = PerspectiveProjection(60.0f, 1.0f, 0.3f, 100.0f) * ViewMatrix({0, 0, 0}, Quat(1, 0, 0, 0));
  int towards = 0, away = 0;
  for (size_t t = 0; t < box->indices.size(); t += 3) {
    Vec2 p[3];
    for (int k = 0; k < 3; ++k) {
      const Vec4 c = vp * Vec4(box->positions[box->indices[t + k]], 1.0f);
      p[k] = Vec2(c) / c.w;
    }
    // Twice the signed area of the projected triangle; with y pointing up, negative means
    // clockwise.
    const float area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[1].y - p[0].y) * (p[2].x - p[0].x);
    const Vec3 n = box->normals[box->indices[t]];
    // The four side faces have n.z = 0 and take neither branch.
    if (n.z < -0.5f) {
      EXPECT_LT(area, 0.0f);  // clockwise
      ++towards;
    } else if (n.z > 0.5f) {
      EXPECT_GT(area, 0.0f);
      ++away;
    }
  }
  // Two triangles per face. Without these counts the test would also pass if neither branch ever
  // ran.
  EXPECT_EQ(towards, 2);
  EXPECT_EQ(away, 2);
}

TEST(MeshBuilder, MergedBatchesKeepWindingColoursAndNormals) {
  const MeshPtr box = MeshBuilder().AddBox({0, 0, 0}, {1, 1, 1}, Vec4(0.5f, 1.0f, 1.0f, 1.0f)).Build();
  MeshBuilder batch;
  batch.AddMesh(*box, glm::translate(Mat4(1.0f), Vec3(10, 0, 0)), Vec4(1.0f, 0.5f, 1.0f, 1.0f));
  // A mirroring and stretching transform must not turn the box inside out or skew its normals.
  batch.AddMesh(*box, glm::scale(Mat4(1.0f), Vec3(-2.0f, 1.0f, 3.0f)));
  const MeshPtr m = batch.Build();
  EXPECT_EQ(m->vertexCount(), 48);
  EXPECT_EQ(m->triangleCount(), 24);
  // The second transform has determinant -2 * 1 * 3 = -6. If its winding were kept as it is, that
  // box would add -6 and the sum would be -5.
  EXPECT_NEAR(SignedVolume(*m), 1.0f + 6.0f, 1e-3f);
  EXPECT_EQ(TrianglesAgainstTheirNormals(*m), 0);
  // Box colour times batch tint: 0.5 * 1, 1 * 0.5, 1 * 1.
  EXPECT_EQ(m->colors[0], Vec4(0.5f, 0.5f, 1.0f, 1.0f));
  // The stretched box spans x from -1 to 1 and z from -1.5 to 1.5, while the shifted one ends at x
  // = 10.5, so the limits come from both boxes.
  EXPECT_NEAR(m->bounds().min().x, -1.0f, 1e-5f);
  EXPECT_NEAR(m->bounds().max().x, 10.5f, 1e-5f);
  EXPECT_NEAR(m->bounds().max().z, 1.5f, 1e-5f);
}

TEST(MeshBuilder, ChangesBumpTheVersionAndBounds) {
  MeshPtr m = MeshBuilder().AddPlane({0, 0, 0}, {4, 2}, Vec4(1)).Build();
  EXPECT_EQ(m->triangleCount(), 2);
  const uint32_t v = m->version();
  m->positions[0] = {-10, 0, 0};
  m->MarkChanged();
  EXPECT_GT(m->version(), v);
  EXPECT_FLOAT_EQ(m->bounds().min().x, -10.0f);
  EXPECT_NE(MeshBuilder().Build()->id(), m->id());
}

TEST(Triangulation, ConcaveOutlinesBecomeNMinusTwoTrianglesCoveringTheArea) {
  const std::vector<std::vector<Vec2>> outlines = {
      kLShape,
      {{0, 0}, {0, 3}, {1, 3}, {1, 1}, {4, 1}, {4, 0}},                  // the L clockwise
      {{0, 0}, {6, 0}, {6, 4}, {5, 4}, {5, 1}, {1, 1}, {1, 4}, {0, 4}},  // a U, area 12
  };
  const float areas[] = {6.0f, 6.0f, 12.0f};
  for (size_t k = 0; k < outlines.size(); ++k) {
    const auto& o = outlines[k];
    const std::vector<uint32_t> tris = TriangulatePolygon(o);
    ASSERT_EQ(tris.size(), (o.size() - 2) * 3) << k;
    float area = 0.0f;
    for (size_t t = 0; t < tris.size(); t += 3) {
      const Vec2 a = o[tris[t]], b = o[tris[t + 1]], c = o[tris[t + 2]];
      const float signedArea = 0.5f * ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
      // The area sum alone is not enough. A plain fan from the U's first corner also adds up to
      // 12, but one of its triangles, (0, 0), (5, 4), (5, 1), has area -7.5.
      EXPECT_GT(signedArea, 0.0f) << k;  // no flipped triangles
      area += signedArea;
    }
    EXPECT_NEAR(area, areas[k], 1e-4f) << k;
  }
}

}  // namespace
}  // namespace ks
