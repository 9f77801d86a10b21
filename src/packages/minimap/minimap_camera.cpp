#include "packages/minimap/minimap_camera.h"

#include <cmath>

#include "engine/render/camera.h"
#include "engine/scene/game_object.h"

namespace ks::minimap {

void MinimapCamera::Awake() {
  camera_ = gameObject().GetComponent<Camera>();
  if (!camera_) camera_ = &gameObject().AddComponent<Camera>();
  texture_ = Texture::RenderTarget(textureSize, textureSize);
  texture_->repeat = false;
  camera_->projection = Camera::Projection::Orthographic;
  camera_->nearClipPlane = 0.5f;
  camera_->clearFlags = Camera::ClearFlags::SolidColor;
  camera_->targetTexture = texture_;
  camera_->renderShadows = false;
  camera_->renderEffects = false;
  camera_->depth = -10.0f;
  Apply();
}

void MinimapCamera::Apply() {
  if (!camera_) return;
  camera_->orthographicSize = viewSize;
  // A map camera draws what lies within its far plane of its eye (not only in depth), so reach
  // the view's corners and the river bed below street level.
  camera_->farClipPlane = height + 60.0f + viewSize * 1.5f;
  camera_->backgroundColor = background;
  camera_->cullingMask = mapLayers;
}

void MinimapCamera::LateUpdate() { Follow(); }

void MinimapCamera::Follow() {
  Apply();
  if (!target) return;
  const Transform& t = target->transform();
  const Vec3 at = t.position();
  if (rotateWithTarget) {
    const Vec3 f = headingFrom ? headingFrom->transform().forward() : t.forward();
    // A vehicle on its nose or roof keeps the last heading rather than spinning the map.
    if (f.x * f.x + f.z * f.z > 1e-4f) heading_ = glm::degrees(std::atan2(f.x, f.z));
  } else {
    heading_ = 0.0f;
  }
  transform().SetPosition({at.x, at.y + height, at.z});
  // Pitch 90 looks straight down; the yaw then turns the picture's top towards the heading.
  transform().SetRotation(Euler(90.0f, heading_, 0.0f));
}

}  // namespace ks::minimap
