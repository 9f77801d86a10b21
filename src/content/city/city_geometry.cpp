/*
 * Answers overlap, containment and distance questions on the ground plane, where a Vec2 carries
 * world x and z, and builds quads and triangle lists for ground surfaces. Box and triangle overlap
 * both end in one separating-axis test. Distances build up from point to segment to polyline, and
 * the soup queries run the same maths over a triangle list. QuadOf and RectQuad pass their corners
 * through Upward, while AddQuad keeps the winding it is given.
 */
#include "content/city/city_geometry.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>
#include <utility>

namespace ks {

namespace {
constexpr float kDegrees = 57.29577951308232f;

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// Separating-axis test over the edge normals of two convex polygons; `slack` shrinks overlap.
template <size_t N, size_t M>
bool ConvexOverlap(const std::array<Vec2, N>& a, const std::array<Vec2, M>& b, float slack) {
  auto separated = [&](const auto& poly) {
    for (size_t i = 0; i < poly.size(); ++i) {
      const Vec2 e = poly[(i + 1) % poly.size()] - poly[i];
      const float len = glm::length(e);
      // Two equal neighbouring corners give no direction, and dividing by a zero length would make
      // the normal NaN.
      if (len < 1e-6f) continue;
      const Vec2 n(-e.y / len, e.x / len);
      float aMin = std::numeric_limits<float>::max(), aMax = -aMin, bMin = aMin, bMax = -aMin;
      for (const Vec2& p : a) aMin = std::min(aMin, glm::dot(p, n)), aMax = std::max(aMax, glm::dot(p, n));
      for (const Vec2& p : b) bMin = std::min(bMin, glm::dot(p, n)), bMax = std::max(bMax, glm::dot(p, n));
      // The normal has unit length, so these are metres of overlap. Two boxes sharing a wall
      // overlap by 0 along its normal and count as separate.
      if (aMax - bMin <= slack || bMax - aMin <= slack) return true;
    }
    return false;
  };
  return !separated(a) && !separated(b);
}
}  // namespace

float YawOf(Vec2 d) {
  // x goes first so that north is 0 and angles grow towards east; west (-1, 0) gives -90 and is
  // lifted to 270.
  float yaw = std::atan2(d.x, d.y) * kDegrees;
  if (yaw < 0.0f) yaw += 360.0f;
  return yaw;
}

Vec2 DirectionOf(float yaw) { return Vec2(std::sin(yaw / kDegrees), std::cos(yaw / kDegrees)); }

float DistanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  // Clamping keeps the nearest point on the segment: from (0, 0) to (10, 0), p (13, 4) gives t
  // 1.3, held at 1, and distance 5. A zero-length segment measures to a.
  const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(p - (a + ab * t));
}

float DistanceToPolyline(Vec2 p, const std::vector<Vec3>& line) {
  float best = std::numeric_limits<float>::max();
  for (size_t i = 0; i + 1 < line.size(); ++i)
    best = std::min(best, DistanceToSegment(p, Flat(line[i]), Flat(line[i + 1])));
  return best;
}

bool SegmentsCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
  const float d1 = Cross(b - a, c - a), d2 = Cross(b - a, d - a);
  const float d3 = Cross(d - c, a - c), d4 = Cross(d - c, b - c);
  // Each segment must have its ends on different sides of the other's line. Collinear segments
  // make all four products zero and report no crossing, even when they overlap.
  return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}

float SegmentDistanceToPolyline(Vec2 a, Vec2 b, const std::vector<Vec3>& line) {
  float best = std::numeric_limits<float>::max();
  for (size_t i = 0; i + 1 < line.size(); ++i) {
    const Vec2 c = Flat(line[i]), d = Flat(line[i + 1]);
    if (SegmentsCross(a, b, c, d)) return 0.0f;
    // Segments that do not cross are closest at an end of one of them, so four end checks suffice;
    // overlapping collinear segments reach 0 here.
    best = std::min({best, DistanceToSegment(a, c, d), DistanceToSegment(b, c, d), DistanceToSegment(c, a, b),
                     DistanceToSegment(d, a, b)});
  }
  return best;
}

std::array<Vec2, 4> Corners(const OrientedBox& box) {
  const Vec2 f = DirectionOf(box.yaw), r = RightOf(f);
  const Vec2 c = Flat(box.center), hx = r * box.halfExtents.x, hz = f * box.halfExtents.z;
  return {c - hx - hz, c + hx - hz, c + hx + hz, c - hx + hz};
}

Quad QuadOf(const OrientedBox& box, float y) {
  const auto c = Corners(box);
  return Upward({AtHeight(c[0], y), AtHeight(c[1], y), AtHeight(c[2], y), AtHeight(c[3], y)});
}

Quad Upward(Quad q) {
  // For a unit square given as (0, 0), (1, 0), (1, 1), (0, 1) in x and z, the cross product's y is
  // -1, so it faces down. Swapping the second and fourth corners reverses the winding and keeps
  // the first corner and the 0-2 diagonal.
  if (glm::cross(q[1] - q[0], q[2] - q[0]).y < 0.0f) std::swap(q[1], q[3]);
  return q;
}

Quad RectQuad(Vec2 min, Vec2 max, float y) {
  return Upward({AtHeight(min, y), AtHeight(Vec2(max.x, min.y), y), AtHeight(max, y), AtHeight(Vec2(min.x, max.y), y)});
}

bool BoxesOverlap(const OrientedBox& a, const OrientedBox& b, float slack) {
  if (a.center.y + a.halfExtents.y <= b.center.y - b.halfExtents.y) return false;
  if (b.center.y + b.halfExtents.y <= a.center.y - a.halfExtents.y) return false;
  return ConvexOverlap(Corners(a), Corners(b), slack);
}

bool FootprintsOverlap(const OrientedBox& a, const OrientedBox& b, float slack) {
  return ConvexOverlap(Corners(a), Corners(b), slack);
}

bool TriangleContains(Vec2 a, Vec2 b, Vec2 c, Vec2 p, float epsilon) {
  const float d1 = Cross(b - a, p - a), d2 = Cross(c - b, p - b), d3 = Cross(a - c, p - c);
  // Either winding is accepted: p is outside only when the products have both signs. epsilon
  // bounds a cross product, not metres; beside a 10 m edge, 1e-4 allows 0.01 mm.
  const bool hasNeg = d1 < -epsilon || d2 < -epsilon || d3 < -epsilon;
  const bool hasPos = d1 > epsilon || d2 > epsilon || d3 > epsilon;
  return !(hasNeg && hasPos);
}

bool TrianglesOverlap(const std::array<Vec2, 3>& a, const std::array<Vec2, 3>& b, float slack) {
  return ConvexOverlap(a, b, slack);
}

void AddQuad(TriangleSoup& soup, const Quad& q, bool crossing) {
  const uint32_t base = static_cast<uint32_t>(soup.vertices.size());
  soup.vertices.insert(soup.vertices.end(), q.begin(), q.end());
  // With one quad already in the soup, base is 4 and the indices are 4, 5, 6, 4, 6, 7. The flag is
  // pushed twice below because crossing holds one entry per triangle.
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) soup.indices.push_back(base + i);
  soup.crossing.push_back(crossing ? 1 : 0);
  soup.crossing.push_back(crossing ? 1 : 0);
}

bool SoupContains(const TriangleSoup& soup, Vec2 p) {
  for (size_t t = 0; t + 2 < soup.indices.size(); t += 3) {
    const Vec2 a = Flat(soup.vertices[soup.indices[t]]), b = Flat(soup.vertices[soup.indices[t + 1]]),
               c = Flat(soup.vertices[soup.indices[t + 2]]);
    // A cheap bounds check skips distant triangles; its 1 cm margin leaves points on the rim to
    // the exact test.
    if (p.x < std::min({a.x, b.x, c.x}) - 0.01f || p.x > std::max({a.x, b.x, c.x}) + 0.01f) continue;
    if (p.y < std::min({a.y, b.y, c.y}) - 0.01f || p.y > std::max({a.y, b.y, c.y}) + 0.01f) continue;
    if (TriangleContains(a, b, c, p)) return true;
  }
  return false;
}

float DistanceToSoup(const TriangleSoup& soup, Vec2 p) {
  float best = std::numeric_limits<float>::max();
  for (size_t t = 0; t + 2 < soup.indices.size(); t += 3) {
    const Vec2 a = Flat(soup.vertices[soup.indices[t]]), b = Flat(soup.vertices[soup.indices[t + 1]]),
               c = Flat(soup.vertices[soup.indices[t + 2]]);
    if (TriangleContains(a, b, c, p)) return 0.0f;
    best = std::min({best, DistanceToSegment(p, a, b), DistanceToSegment(p, b, c), DistanceToSegment(p, c, a)});
  }
  return best;
}

}  // namespace ks
