#pragma once
// A camera: what part of the world is drawn, how, into which part of the window or into which
// texture. Cameras draw in order of `depth` (lowest first); the one tagged "MainCamera" (or else
// the lowest screen camera) is the one shadows are fitted to.
#include <cstdint>

#include "engine/core/math.h"
#include "engine/render/render_component.h"
#include "engine/render/texture.h"

namespace ks {

struct Ray {
  Vec3 origin{0.0f};
  Vec3 direction{0.0f, 0.0f, 1.0f};
};

class Camera : public RenderComponent {
 public:
  enum class Projection { Perspective, Orthographic };
  enum class ClearFlags {
    Sky,         // the environment's sky gradient and sun
    SolidColor,  // backgroundColor
    DepthOnly,   // keeps what earlier cameras drew (an overlay camera)
    Nothing,
  };

  Projection projection = Projection::Perspective;
  float fieldOfView = 60.0f;      // vertical, degrees
  float orthographicSize = 5.0f;  // half the view height in metres
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  ClearFlags clearFlags = ClearFlags::Sky;
  Vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  // Normalised viewport on the target: x, y of the lower-left corner, width, height.
  Vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};
  float depth = 0.0f;
  // Draw into this texture (Texture::RenderTarget) instead of the window.
  TexturePtr targetTexture;
  uint32_t cullingMask = 0xffffffffu;  // bit per object layer
  bool renderShadows = true;
  bool renderEffects = true;  // rain

  // Maths, for a target of `aspect` = pixel width / height of the viewport.
  Mat4 projectionMatrix(float aspect) const;
  Mat4 worldToCameraMatrix() const;
  // Pixel rectangle (x, y from the lower left, width, height) on a target of this size.
  Vec4 PixelRect(int targetWidth, int targetHeight) const;
  // x, y in 0..1 across the viewport from its lower left; z metres in front of the camera.
  Vec3 WorldToViewportPoint(Vec3 world, float aspect) const;
  // Pixels from the lower left of a target of this size; z metres in front of the camera.
  Vec3 WorldToScreenPoint(Vec3 world, int targetWidth, int targetHeight) const;
  Ray ViewportPointToRay(Vec2 viewport, float aspect) const;
  Ray ScreenPointToRay(Vec2 pixel, int targetWidth, int targetHeight) const;
};

}  // namespace ks
