/*
 * Collects flat coloured triangles and hands them out as one mesh. Fill, Rect and Stroke break
 * their shapes into triangles, and all of them pass through Triangle, which fixes the winding and
 * places the corners at the current height. Build copies the collected arrays, so more shapes can
 * be added afterwards without changing a mesh already built.
 */
#include "packages/minimap/map_shapes.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <utility>

namespace ks::minimap {

void MapShapes::Triangle(Vec2 a, Vec2 b, Vec2 c, Vec4 colour) {
  // Front faces wind clockwise seen from above: cross(b − a, c − a) must point up.
  const Vec2 ab = b - a, ac = c - a;
  // For a (0,0), b (1,0), c (0,1) this gives 0*0 - 1*1 = -1, facing down, so b and c are swapped.
  // Zero means the corners lie on one line and there is nothing to draw.
  const float upward = ab.y * ac.x - ab.x * ac.y;  // the y of cross((ab.x, 0, ab.y), (ac.x, 0, ac.y))
  if (upward == 0.0f) return;
  if (upward < 0.0f) std::swap(b, c);
  // Taken before the corners are added, so the indices point at this triangle's own three
  // vertices.
  const auto base = static_cast<uint32_t>(positions_.size());
  for (Vec2 p : {a, b, c}) {
    positions_.push_back({p.x, y_, p.y});
    colours_.push_back(colour);
  }
  indices_.insert(indices_.end(), {base, base + 1, base + 2});
}

MapShapes& MapShapes::Fill(const std::vector<Vec2>& outline, Vec4 colour) {
  if (outline.size() < 3) return *this;
  const std::vector<uint32_t> tris = TriangulatePolygon(outline);
  for (size_t i = 0; i + 2 < tris.size(); i += 3)
    Triangle(outline[tris[i]], outline[tris[i + 1]], outline[tris[i + 2]], colour);
  return *this;
}

MapShapes& MapShapes::Rect(Vec2 min, Vec2 max, Vec4 colour) {
  Triangle(min, {max.x, min.y}, max, colour);
  Triangle(min, max, {min.x, max.y}, colour);
  return *this;
}

MapShapes& MapShapes::Stroke(const std::vector<Vec2>& line, float width, Vec4 colour) {
  const float h = width * 0.5f;
  for (size_t i = 0; i + 1 < line.size(); ++i) {
    const Vec2 a = line[i], b = line[i + 1];
    const Vec2 d = b - a;
    const float len = glm::length(d);
    // Repeated points have no direction and would divide by zero. Their joint is skipped too.
    if (len <= 1e-5f) continue;
    // The sideways half width: for d (10,0) and width 4, h is 2 and n is (0,10) * 0.2 = (0,2).
    const Vec2 n = Vec2(-d.y, d.x) * (h / len);
    Triangle(a - n, a + n, b + n, colour);
    Triangle(a - n, b + n, b - n, colour);
    // A joint: a small octagon, so turns leave no notch.
    if (i + 2 < line.size()) {
      constexpr int kSides = 8;
      for (int k = 0; k < kSides; ++k) {
        const float t0 = 6.2831853f * static_cast<float>(k) / kSides,
                    t1 = 6.2831853f * static_cast<float>(k + 1) / kSides;
        Triangle(b, b + h * Vec2(std::cos(t0), std::sin(t0)), b + h * Vec2(std::cos(t1), std::sin(t1)), colour);
      }
    }
  }
  return *this;
}

MeshPtr MapShapes::Build() const {
  auto mesh = std::make_shared<Mesh>();
  mesh->positions = positions_;
  mesh->colors = colours_;
  mesh->normals.assign(positions_.size(), kUp);
  mesh->uvs.assign(positions_.size(), Vec2(0.0f));
  mesh->indices = indices_;
  mesh->MarkChanged();
  return mesh;
}

}  // namespace ks::minimap
