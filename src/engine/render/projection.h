#pragma once
// Camera maths in our left-handed convention (+X right, +Y up, +Z forward): view matrices that
// look down +Z, projections that map the view volume to OpenGL's clip space (x, y, z in -1..1,
// near at -1), bounding boxes and view frustums for culling.
#include <array>

#include "engine/core/math.h"

namespace ks {

// Vertical field of view in degrees; aspect = width / height.
Mat4 PerspectiveProjection(float fovYDegrees, float aspect, float nearPlane, float farPlane);
// `halfHeight` metres above and below the centre (a camera's orthographic size).
Mat4 OrthographicProjection(float halfHeight, float aspect, float nearPlane, float farPlane);
// World to view space for an eye at `position` turned by `rotation` (no scale).
Mat4 ViewMatrix(Vec3 position, Quat rotation);

// An axis-aligned box by centre and half sizes.
struct Bounds {
  Vec3 center{0.0f};
  Vec3 extents{0.0f};
  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  static Bounds FromMinMax(Vec3 lo, Vec3 hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
  // The box around this box carried by `m` (rotations grow it).
  Bounds Transformed(const Mat4& m) const;
  void Encapsulate(Vec3 point);
  // Distance from `point` to the nearest point of the box (0 inside).
  float Distance(Vec3 point) const;
};

// The six planes of a view volume, normals pointing inwards.
class Frustum {
 public:
  explicit Frustum(const Mat4& viewProjection);
  bool Intersects(const Bounds& box) const;
  bool Intersects(Vec3 center, float radius) const;

 private:
  std::array<Vec4, 6> planes_;
};

}  // namespace ks
