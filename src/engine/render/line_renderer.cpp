/*
 * Turns a line of points into a strip of triangles, appended to arrays the caller owns.
 */
#include "engine/render/line_renderer.h"

#include <glm/geometric.hpp>

namespace ks {

void BuildRibbon(const std::vector<Vec3>& points, float width, LineRenderer::Alignment alignment, Vec3 eye,
                 std::vector<Vec3>& corners, std::vector<float>& across, std::vector<uint32_t>& indices) {
  if (points.size() < 2) return;
  // Corners may already be there from earlier ribbons, so the indices count on from them.
  const uint32_t first = static_cast<uint32_t>(corners.size());
  const float half = width * 0.5f;
  Vec3 lastSide = kRight;
  for (size_t i = 0; i < points.size(); ++i) {
    // The direction at a point runs between its neighbours, which shares a bend between both
    // segments; an end point uses its single neighbour.
    const Vec3 prev = points[i > 0 ? i - 1 : i], next = points[i + 1 < points.size() ? i + 1 : i];
    Vec3 along = next - prev;
    if (glm::dot(along, along) < 1e-12f) along = kForward;
    along = glm::normalize(along);
    const Vec3 normal = alignment == LineRenderer::Alignment::Flat ? kUp : points[i] - eye;
    Vec3 side = glm::cross(normal, along);
    // A line running straight along the normal has no sideways direction, so the previous point's
    // is kept.
    side = glm::dot(side, side) < 1e-12f ? lastSide : glm::normalize(side);
    lastSide = side;
    corners.push_back(points[i] - side * half);
    corners.push_back(points[i] + side * half);
    across.push_back(0.0f);
    across.push_back(1.0f);
  }
  for (uint32_t i = 0; i + 1 < points.size(); ++i) {
    const uint32_t a = first + 2 * i;
    indices.insert(indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
  }
}

}  // namespace ks
