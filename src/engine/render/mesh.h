#pragma once
// Triangle meshes built in code, with vertex colours. Triangles wind clockwise seen from their
// front (our left-handed convention), so cross(b - a, c - a) points out of the surface.
// MeshBuilder makes the low-poly shapes the city is made of and merges many into one static
// batch; the renderer uploads a mesh once per version.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/projection.h"

namespace ks {

class Mesh {
 public:
  Mesh();
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<Vec4> colors;
  std::vector<Vec2> uvs;
  std::vector<uint32_t> indices;

  uint64_t id() const { return id_; }  // unique for the run
  uint32_t version() const { return version_; }
  // Call after changing the arrays: recomputes the bounds and asks for a new upload.
  void MarkChanged();
  const Bounds& bounds() const { return bounds_; }
  int vertexCount() const { return static_cast<int>(positions.size()); }
  int triangleCount() const { return static_cast<int>(indices.size() / 3); }

 private:
  uint64_t id_;
  uint32_t version_ = 0;
  Bounds bounds_;
};
using MeshPtr = std::shared_ptr<Mesh>;

class MeshBuilder {
 public:
  // A box of `size` around `center`, flat faces.
  MeshBuilder& AddBox(Vec3 center, Vec3 size, Vec4 color);
  // An upward-facing rectangle (ground, roads, decals) in the XZ plane.
  MeshBuilder& AddPlane(Vec3 center, Vec2 size, Vec4 color);
  // An upright cylinder standing on `base`, smooth sides, flat caps.
  MeshBuilder& AddCylinder(Vec3 base, float radius, float height, int segments, Vec4 color);
  // A 2D outline in the XZ plane (x, z; either winding, convex or not, no holes) raised from
  // y = `bottom` by `height`: house plans, kerbs, signs.
  MeshBuilder& AddExtrusion(const std::vector<Vec2>& outline, float bottom, float height, Vec4 color);
  // A profile of (radius, y) points from bottom to top turned about the Y axis: lamp posts,
  // bollards, tree crowns, wheels on their side. Radius 0 closes the shape at that point.
  MeshBuilder& AddLathe(const std::vector<Vec2>& profile, int segments, Vec4 color, Vec3 base = Vec3(0.0f));
  // Another mesh carried by `transform`, its colours multiplied by `tint` (static batching).
  MeshBuilder& AddMesh(const Mesh& mesh, const Mat4& transform, Vec4 tint = Vec4(1.0f));
  // A planar convex polygon (3 or 4 corners in order, either winding) facing `normal`.
  MeshBuilder& AddPolygon(const std::vector<Vec3>& corners, Vec3 normal, Vec4 color);

  MeshPtr Build() const;
  int vertexCount() const { return static_cast<int>(mesh_.positions.size()); }

 private:
  uint32_t AddVertex(Vec3 p, Vec3 n, Vec4 c, Vec2 uv);
  // Appends a triangle wound so that it faces along `facing`.
  void AddTriangle(uint32_t a, uint32_t b, uint32_t c, Vec3 facing);
  Mesh mesh_;
};

// Triangulates a simple polygon (ear clipping); returns index triples into `outline`, wound
// counter-clockwise in the (x, y) plane of the points.
std::vector<uint32_t> TriangulatePolygon(const std::vector<Vec2>& outline);

}  // namespace ks
