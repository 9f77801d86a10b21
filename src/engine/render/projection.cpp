/*
 * Builds the view and projection matrices and does the box and plane arithmetic behind culling. A
 * Frustum pulls its planes out of a combined projection and view matrix, and both Intersects tests
 * measure signed distances against them.
 */
#include "engine/render/projection.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace ks {

Mat4 PerspectiveProjection(float fovYDegrees, float aspect, float nearPlane, float farPlane) {
  return glm::perspectiveLH_NO(glm::radians(fovYDegrees), aspect, nearPlane, farPlane);
}

Mat4 OrthographicProjection(float halfHeight, float aspect, float nearPlane, float farPlane) {
  const float halfWidth = halfHeight * aspect;
  return glm::orthoLH_NO(-halfWidth, halfWidth, -halfHeight, halfHeight, nearPlane, farPlane);
}

Mat4 ViewMatrix(Vec3 position, Quat rotation) {
  const Mat4 rotate = glm::mat4_cast(glm::conjugate(glm::normalize(rotation)));
  return rotate * glm::translate(Mat4(1.0f), -position);
}

Bounds Bounds::Transformed(const Mat4& m) const {
  const Vec3 c = Vec3(m * Vec4(center, 1.0f));
  Vec3 e(0.0f);
  // Absolute values make every axis push outwards: half sizes of 1 and 1 turned by 45 degrees
  // become 0.71 + 0.71 = 1.41 on both axes.
  for (int col = 0; col < 3; ++col)
    for (int row = 0; row < 3; ++row) e[row] += std::fabs(m[col][row]) * extents[col];
  return {c, e};
}

void Bounds::Encapsulate(Vec3 point) {
  const Vec3 lo = glm::min(min(), point), hi = glm::max(max(), point);
  *this = FromMinMax(lo, hi);
}

float Bounds::Distance(Vec3 point) const {
  const Vec3 d = glm::max(glm::abs(point - center) - extents, Vec3(0.0f));
  return glm::length(d);
}

Frustum::Frustum(const Mat4& m) {
  // Rows of the matrix (glm is column-major: m[col][row]).
  auto row = [&](int r) { return Vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
  const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  // A point is inside while x, y and z lie in -w..w, so each sum or difference is positive on the
  // inner side of one face.
  planes_ = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  // Unit normals turn the plane equation into a distance, which the radius tests need.
  for (Vec4& p : planes_) p /= glm::length(Vec3(p));
}

bool Frustum::Intersects(const Bounds& box) const {
  for (const Vec4& p : planes_) {
    const Vec3 n(p);
    const float r = glm::dot(glm::abs(n), box.extents);
    // Rejects only a box wholly behind one plane, so a box just outside a corner may still pass.
    if (glm::dot(n, box.center) + p.w < -r) return false;
  }
  return true;
}

bool Frustum::Intersects(Vec3 center, float radius) const {
  return std::all_of(planes_.begin(), planes_.end(),
                     [&](const Vec4& p) { return glm::dot(Vec3(p), center) + p.w >= -radius; });
}

}  // namespace ks
