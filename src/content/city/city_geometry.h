#pragma once
// Flat (x, z) geometry the generator and the validator share.
#include <vector>

#include "content/city/city_layout.h"

namespace ks {

inline Vec2 Flat(Vec3 v) { return Vec2(v.x, v.z); }
inline Vec3 AtHeight(Vec2 v, float y) { return Vec3(v.x, y, v.y); }
// Heading in degrees of a flat direction, as atan2(x, z).
float YawOf(Vec2 direction);
// Unit direction a yaw points along.
Vec2 DirectionOf(float yawDegrees);
// Right-hand side of a heading in our left-handed frame (north → east).
inline Vec2 RightOf(Vec2 d) { return Vec2(d.y, -d.x); }

float DistanceToSegment(Vec2 p, Vec2 a, Vec2 b);
float DistanceToPolyline(Vec2 p, const std::vector<Vec3>& line);
float SegmentDistanceToPolyline(Vec2 a, Vec2 b, const std::vector<Vec3>& line);
bool SegmentsCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d);

std::array<Vec2, 4> Corners(const OrientedBox& box);
Quad QuadOf(const OrientedBox& box, float y);
// The quad with its winding made upward (see Quad).
Quad Upward(Quad q);
Quad RectQuad(Vec2 min, Vec2 max, float y);
// Footprints overlap by more than `slack` metres, and their height ranges overlap.
bool BoxesOverlap(const OrientedBox& a, const OrientedBox& b, float slack = 0.01f);
// The same seen from above, whatever the heights.
bool FootprintsOverlap(const OrientedBox& a, const OrientedBox& b, float slack = 0.01f);
bool TriangleContains(Vec2 a, Vec2 b, Vec2 c, Vec2 p, float epsilon = 1e-4f);
// Interiors of two triangles overlap by more than `slack` (touching edges do not count).
bool TrianglesOverlap(const std::array<Vec2, 3>& a, const std::array<Vec2, 3>& b, float slack = 0.01f);

// Appends a quad as two triangles, flagged as a crossing or not.
void AddQuad(TriangleSoup& soup, const Quad& quad, bool crossing = false);

// Whether a point lies on a soup's surface seen from above, and how far it is from it.
bool SoupContains(const TriangleSoup& soup, Vec2 p);
float DistanceToSoup(const TriangleSoup& soup, Vec2 p);

}  // namespace ks
