/*
 * Builds triangle meshes out of simple shapes and keeps their bounds. The shape methods append to
 * the builder's own mesh through AddVertex and mostly AddTriangle, which turns each triangle
 * towards a given direction, so shapes need not care about corner order. Extrusions get their caps
 * from TriangulatePolygon, which cuts an outline into triangles by clipping ears. Build copies the
 * result into a new mesh and computes its bounds.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/mat3x3.hpp>

namespace ks {

namespace {
std::atomic<uint64_t> nextMeshId{1};

// Shoelace sum, positive for a counter-clockwise outline: the unit square (0,0), (1,0), (1,1),
// (0,1) gives 1, and the reverse order -1.
float SignedArea(const std::vector<Vec2>& p) {
  float a = 0.0f;
  for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) a += p[j].x * p[i].y - p[i].x * p[j].y;
  return a * 0.5f;
}

// Twice the signed area of the triangle abc, positive when c lies to the left of the line from a
// to b.
float Cross2(Vec2 a, Vec2 b, Vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

// Expects a, b, c counter-clockwise; points on an edge count as inside.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  return Cross2(a, b, p) >= 0.0f && Cross2(b, c, p) >= 0.0f && Cross2(c, a, p) >= 0.0f;
}
}  // namespace

Mesh::Mesh() : id_(nextMeshId++) {}

// Has to be called after `positions` is edited, since the bounds are computed here and kept. A
// mesh without vertices gets default bounds.
void Mesh::MarkChanged() {
  ++version_;
  if (positions.empty()) {
    bounds_ = {};
    return;
  }
  Vec3 lo = positions[0], hi = positions[0];
  for (const Vec3& p : positions) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  bounds_ = Bounds::FromMinMax(lo, hi);
}

// The four arrays grow together, so one index addresses a vertex in all of them.
uint32_t MeshBuilder::AddVertex(Vec3 p, Vec3 n, Vec4 c, Vec2 uv) {
  mesh_.positions.push_back(p);
  mesh_.normals.push_back(n);
  mesh_.colors.push_back(c);
  mesh_.uvs.push_back(uv);
  return static_cast<uint32_t>(mesh_.positions.size() - 1);
}

// Swaps two corners when the triangle's cross product points away from `facing`. For example
// (0,0,0), (1,0,0), (0,0,1) has a cross product of (0,-1,0), so facing up it is stored as a, c, b.
void MeshBuilder::AddTriangle(uint32_t a, uint32_t b, uint32_t c, Vec3 facing) {
  const Vec3& pa = mesh_.positions[a];
  const Vec3 n = glm::cross(mesh_.positions[b] - pa, mesh_.positions[c] - pa);
  if (glm::dot(n, facing) < 0.0f) std::swap(b, c);
  mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
}

// The corners are joined as a fan from the first, which fits convex polygons only. The first two
// corners must lie apart, as they set the U axis, and the normal must not be zero.
MeshBuilder& MeshBuilder::AddPolygon(const std::vector<Vec3>& corners, Vec3 normal, Vec4 color) {
  const Vec3 n = glm::normalize(normal);
  // UVs from the polygon's own plane, in metres from its first corner.
  const Vec3 uAxis = glm::normalize(corners[1] - corners[0]);
  const Vec3 vAxis = glm::cross(n, uAxis);
  std::vector<uint32_t> ids;
  for (const Vec3& p : corners)
    ids.push_back(AddVertex(p, n, color, {glm::dot(p - corners[0], uAxis), glm::dot(p - corners[0], vAxis)}));
  for (size_t i = 1; i + 1 < ids.size(); ++i) AddTriangle(ids[0], ids[i], ids[i + 1], n);
  return *this;
}

// Each face has four vertices of its own so that its normal stays flat across the edges: 24
// vertices and 36 indices per box.
MeshBuilder& MeshBuilder::AddBox(Vec3 center, Vec3 size, Vec4 color) {
  const Vec3 h = size * 0.5f;
  struct Face {
    Vec3 n, u, v;
  };
  const Face faces[6] = {{{1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                         {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                         {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}};
  for (const Face& f : faces) {
    // The product is per component, so it picks the half size along the normal: for size (2,4,6)
    // the upper face sits 2 above the centre.
    const Vec3 c = center + f.n * h;
    const Vec3 du = f.u * h, dv = f.v * h;
    const uint32_t a = AddVertex(c - du - dv, f.n, color, {0, 0});
    const uint32_t b = AddVertex(c + du - dv, f.n, color, {1, 0});
    const uint32_t cc = AddVertex(c + du + dv, f.n, color, {1, 1});
    const uint32_t d = AddVertex(c - du + dv, f.n, color, {0, 1});
    AddTriangle(a, b, cc, f.n);
    AddTriangle(a, cc, d, f.n);
  }
  return *this;
}

// `size.y` is the extent along Z, as the plane lies flat.
MeshBuilder& MeshBuilder::AddPlane(Vec3 center, Vec2 size, Vec4 color) {
  const Vec3 hx(size.x * 0.5f, 0, 0), hz(0, 0, size.y * 0.5f);
  return AddPolygon({center - hx - hz, center + hx - hz, center + hx + hz, center - hx + hz}, kUp, color);
}

// The profile runs out along the bottom, up the wall and back to the axis, giving three bands;
// `base` is the centre of the bottom.
MeshBuilder& MeshBuilder::AddCylinder(Vec3 base, float radius, float height, int segments, Vec4 color) {
  return AddLathe({{0.0f, 0.0f}, {radius, 0.0f}, {radius, height}, {0.0f, height}}, segments, color, base);
}

// Turns a profile of (radius, height) points around the vertical axis. The direction of the
// profile decides which way the surface faces: a step going up faces outwards, a step going
// outwards faces down.
MeshBuilder& MeshBuilder::AddLathe(const std::vector<Vec2>& profile, int segments, Vec4 color, Vec3 base) {
  if (segments < 3) segments = 3;
  const float step = glm::two_pi<float>() / static_cast<float>(segments);
  // Each profile step is its own band, so a corner of the profile stays sharp (caps look flat).
  for (size_t k = 0; k + 1 < profile.size(); ++k) {
    const Vec2 p0 = profile[k], p1 = profile[k + 1];
    const Vec2 d = p1 - p0;
    // Steps without length have no normal, and steps lying on the axis have no surface.
    if (glm::length(d) < 1e-6f || (p0.x <= 0.0f && p1.x <= 0.0f)) continue;
    const Vec2 side = glm::normalize(Vec2(d.y, -d.x));  // (radial, up) part of the normal
    const uint32_t first = static_cast<uint32_t>(mesh_.positions.size());
    // One column more than there are segments: the last repeats the first position with u = 1, so
    // the texture does not run backwards across the seam.
    for (int i = 0; i <= segments; ++i) {
      const float a = step * static_cast<float>(i);
      const Vec3 radial(std::sin(a), 0.0f, std::cos(a));
      const Vec3 n = glm::normalize(radial * side.x + kUp * side.y);
      const float u = static_cast<float>(i) / static_cast<float>(segments);
      AddVertex(base + radial * p0.x + kUp * p0.y, n, color, {u, static_cast<float>(k)});
      AddVertex(base + radial * p1.x + kUp * p1.y, n, color, {u, static_cast<float>(k + 1)});
    }
    for (int i = 0; i < segments; ++i) {
      // Columns are stored as pairs, p0 then p1, so the next column starts two vertices on.
      const uint32_t a0 = first + 2 * i, a1 = a0 + 1, b0 = a0 + 2, b1 = a0 + 3;
      const Vec3 facing = mesh_.normals[a0] + mesh_.normals[b0];
      // Where the profile touches the axis a quad folds into one triangle.
      if (p0.x > 0.0f) AddTriangle(a0, b0, p1.x > 0.0f ? b1 : a1, facing);
      // With p0 on the axis only this triangle is made, and it takes b0 as its tip; with p1 on the
      // axis only the one above is.
      if (p1.x > 0.0f) AddTriangle(a1, b1, p0.x > 0.0f ? a0 : b0, facing);
    }
  }
  return *this;
}

MeshBuilder& MeshBuilder::AddExtrusion(const std::vector<Vec2>& outlineIn, float bottom, float height, Vec4 color) {
  if (outlineIn.size() < 3) return *this;
  std::vector<Vec2> outline = outlineIn;
  // Our XZ plane seen from above with x right and z up the page is the usual 2D plane, so a
  // positive area means counter-clockwise from above.
  if (SignedArea(outline) < 0.0f) std::reverse(outline.begin(), outline.end());
  const size_t n = outline.size();
  const float top = bottom + height;
  // Distance walked along the outline, so wall UVs carry on round corners in metres: after a 10 m
  // wall, a 5 m wall runs from 10 to 15.
  float run = 0.0f;
  for (size_t i = 0; i < n; ++i) {
    const Vec2 a = outline[i], b = outline[(i + 1) % n];
    const Vec2 e = b - a;
    const float len = glm::length(e);
    // A repeated point gives an edge with no direction to normalize.
    if (len < 1e-6f) continue;
    // Counter-clockwise outline: the outside is on the right of each edge.
    const Vec3 out = glm::normalize(Vec3(e.y, 0.0f, -e.x));
    const uint32_t v0 = AddVertex({a.x, bottom, a.y}, out, color, {run, 0.0f});
    const uint32_t v1 = AddVertex({b.x, bottom, b.y}, out, color, {run + len, 0.0f});
    const uint32_t v2 = AddVertex({b.x, top, b.y}, out, color, {run + len, height});
    const uint32_t v3 = AddVertex({a.x, top, a.y}, out, color, {run, height});
    AddTriangle(v0, v1, v2, out);
    AddTriangle(v0, v2, v3, out);
    run += len;
  }
  // The triples index `outline`, the same order in which the cap vertices are added below.
  const std::vector<uint32_t> tris = TriangulatePolygon(outline);
  // Both caps use the same triples. Counter-clockwise in XZ has its cross product pointing down,
  // so AddTriangle turns over the top ones.
  for (float y : {top, bottom}) {
    const Vec3 facing = y == top ? kUp : -kUp;
    const uint32_t first = static_cast<uint32_t>(mesh_.positions.size());
    for (const Vec2& p : outline) AddVertex({p.x, y, p.y}, facing, color, p);
    for (size_t t = 0; t + 2 < tris.size(); t += 3)
      AddTriangle(first + tris[t], first + tris[t + 1], first + tris[t + 2], facing);
  }
  return *this;
}

MeshBuilder& MeshBuilder::AddMesh(const Mesh& mesh, const Mat4& transform, Vec4 tint) {
  const uint32_t first = static_cast<uint32_t>(mesh_.positions.size());
  // The inverse transpose keeps normals perpendicular under uneven scaling, and needs a transform
  // that can be inverted. Scaling X by 2 takes the normal (1,1,0) to (0.5,1,0) before normalizing.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
  const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
  for (size_t i = 0; i < mesh.positions.size(); ++i) {
    // Meshes may lack normals, colours or UVs; the gaps read as up, white and zero so the
    // builder's arrays stay equally long.
    const Vec3 n = i < mesh.normals.size() ? glm::normalize(normalMatrix * mesh.normals[i]) : kUp;
    const Vec4 c = i < mesh.colors.size() ? mesh.colors[i] : Vec4(1.0f);
    const Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2(0.0f);
    AddVertex(Vec3(transform * Vec4(mesh.positions[i], 1.0f)), n, c * tint, uv);
  }
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const uint32_t a = first + mesh.indices[t], b = first + mesh.indices[t + 1], c = first + mesh.indices[t + 2];
    // A mirroring transform turns every triangle over; wind it back.
    if (mirrored)
      mesh_.indices.insert(mesh_.indices.end(), {a, c, b});
    else
      mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
  }
  return *this;
}

// Copies the arrays, so the builder can go on being used without changing meshes already built.
MeshPtr MeshBuilder::Build() const {
  auto mesh = std::make_shared<Mesh>();
  mesh->positions = mesh_.positions;
  mesh->normals = mesh_.normals;
  mesh->colors = mesh_.colors;
  mesh->uvs = mesh_.uvs;
  mesh->indices = mesh_.indices;
  mesh->MarkChanged();
  return mesh;
}

// Returns index triples into the outline as passed in, n - 2 of them when every ear is found, and
// none for fewer than three points.
std::vector<uint32_t> TriangulatePolygon(const std::vector<Vec2>& outlineIn) {
  std::vector<uint32_t> out;
  const size_t n = outlineIn.size();
  if (n < 3) return out;
  std::vector<uint32_t> ring(n);
  for (size_t i = 0; i < n; ++i) ring[i] = static_cast<uint32_t>(i);
  // Only the ring of indices is reversed, so the triples still refer to the caller's order while
  // the tests below can count on counter-clockwise corners.
  if (SignedArea(outlineIn) < 0.0f) std::reverse(ring.begin(), ring.end());
  const auto& p = outlineIn;
  size_t guard = 0;
  // Each round cuts off one corner: five corners take two rounds, and the last three are added
  // after the loop.
  while (ring.size() > 3 && guard++ < n * n) {
    bool clipped = false;
    for (size_t i = 0; i < ring.size(); ++i) {
      const uint32_t a = ring[(i + ring.size() - 1) % ring.size()], b = ring[i], c = ring[(i + 1) % ring.size()];
      // Zero is turned down too, as a corner on a straight line would give a triangle without
      // area.
      if (Cross2(p[a], p[b], p[c]) <= 0.0f) continue;  // reflex corner: not an ear
      bool empty = true;
      // A triangle is an ear only if no other corner left in the ring lies in it or on its edge.
      for (uint32_t q : ring)
        if (q != a && q != b && q != c && InTriangle(p[q], p[a], p[b], p[c])) {
          empty = false;
          break;
        }
      if (!empty) continue;
      out.insert(out.end(), {a, b, c});
      // The ear's tip leaves the ring and its neighbours become adjacent, so the search starts
      // over on the smaller outline.
      ring.erase(ring.begin() + static_cast<long>(i));
      clipped = true;
      break;
    }
    if (!clipped) break;  // a self-touching outline: give up on the rest rather than loop
  }
  if (ring.size() == 3) out.insert(out.end(), {ring[0], ring[1], ring[2]});
  return out;
}

}  // namespace ks
