/*
 * Builds a camera's matrices and uses them to convert points between the world, the viewport and
 * target pixels. The pixel versions first find the viewport with PixelRect, then hand over to the
 * viewport versions with that rectangle's own aspect. Both directions use the same projection and
 * view matrices, so a change to either matrix moves projected points and picking rays together.
 */
#include "engine/render/camera.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include "engine/render/projection.h"
#include "engine/scene/game_object.h"

namespace ks {

Mat4 Camera::projectionMatrix(float aspect) const {
  if (projection == Projection::Orthographic)
    return OrthographicProjection(orthographicSize, aspect, nearClipPlane, farClipPlane);
  return PerspectiveProjection(fieldOfView, aspect, nearClipPlane, farClipPlane);
}

Mat4 Camera::worldToCameraMatrix() const { return ViewMatrix(transform().position(), transform().rotation()); }

Vec4 Camera::PixelRect(int w, int h) const {
  const Vec4 r = glm::clamp(rect, Vec4(0.0f), Vec4(1.0f));
  const float x0 = r.x * static_cast<float>(w), y0 = r.y * static_cast<float>(h);
  // The far edges are cut at the target's border: x 0.75 with width 0.5 on 800 pixels runs from
  // 600 to 800, so the width becomes 200, not 400.
  const float x1 = glm::min(r.x + r.z, 1.0f) * static_cast<float>(w);
  const float y1 = glm::min(r.y + r.w, 1.0f) * static_cast<float>(h);
  return {x0, y0, x1 - x0, y1 - y0};
}

Vec3 Camera::WorldToViewportPoint(Vec3 world, float aspect) const {
  const Vec4 view = worldToCameraMatrix() * Vec4(world, 1.0f);
  const Vec4 clip = projectionMatrix(aspect) * view;
  // In perspective, a point level with the eye has w 0, which cannot be divided by.
  const float w = clip.w != 0.0f ? clip.w : 1e-6f;
  return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world, int targetWidth, int targetHeight) const {
  const Vec4 px = PixelRect(targetWidth, targetHeight);
  const Vec3 v = WorldToViewportPoint(world, px.w > 0.0f ? px.z / px.w : 1.0f);
  return {px.x + v.x * px.z, px.y + v.y * px.w, v.z};
}

Ray Camera::ViewportPointToRay(Vec2 viewport, float aspect) const {
  const Mat4 inv = glm::inverse(projectionMatrix(aspect) * worldToCameraMatrix());
  const Vec2 ndc = viewport * 2.0f - 1.0f;
  // Unprojects the same point at both ends of OpenGL's clip depth, so the ray starts at the near
  // end rather than at the eye.
  Vec4 a = inv * Vec4(ndc, -1.0f, 1.0f), b = inv * Vec4(ndc, 1.0f, 1.0f);
  a /= a.w;
  b /= b.w;
  return {Vec3(a), glm::normalize(Vec3(b) - Vec3(a))};
}

Ray Camera::ScreenPointToRay(Vec2 pixel, int targetWidth, int targetHeight) const {
  const Vec4 px = PixelRect(targetWidth, targetHeight);
  // The floor of one pixel keeps an empty viewport from dividing by zero.
  const Vec2 v = (pixel - Vec2(px.x, px.y)) / glm::max(Vec2(px.z, px.w), Vec2(1.0f));
  return ViewportPointToRay(v, px.w > 0.0f ? px.z / px.w : 1.0f);
}

}  // namespace ks
