#pragma once
// A root of UI: everything below it lays out in its rectangle (the whole window) and draws as
// one list. Screen-overlay canvases draw over every camera; a camera canvas draws right after the
// camera it names (an engine camera component the renderer knows; opaque here). A canvas under
// another canvas is simply part of the outer one.
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace ks {

class UiSystem;

enum class CanvasRenderMode { ScreenOverlay, Camera };

class Canvas : public Component {
 public:
  CanvasRenderMode renderMode = CanvasRenderMode::ScreenOverlay;
  // The camera of Camera mode; without one the canvas draws as an overlay.
  const void* worldCamera = nullptr;
  int sortingOrder = 0;

  void SetRenderMode(CanvasRenderMode mode, const void* camera = nullptr) {
    renderMode = mode;
    worldCamera = camera;
  }
  // The camera the renderer should draw this canvas after (nullptr: overlay).
  const void* drawCamera() const { return renderMode == CanvasRenderMode::Camera ? worldCamera : nullptr; }
  // Window pixels per canvas unit (laid out first when out of date).
  float scaleFactor() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class UiSystem;
  float scaleFactor_ = 1.0f;
  UiSystem* registeredWith_ = nullptr;
};

// Sits on a canvas's object and says how canvas units map to window pixels.
class CanvasScaler : public Component {
 public:
  enum class Mode { ConstantPixelSize, ScaleWithScreenSize };
  Mode uiScaleMode = Mode::ScaleWithScreenSize;
  float scaleFactor = 1.0f;  // ConstantPixelSize
  Vec2 referenceResolution{1920.0f, 1080.0f};
  // 0: scale by the width ratio, 1: by the height ratio, between: a blend of their logarithms.
  float matchWidthOrHeight = 0.0f;

  // Window pixels per canvas unit for a window of this size.
  float ScaleFor(float windowWidth, float windowHeight) const;
};

// Alpha, interactable and ray-cast switches for everything below an object.
class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
};

// Makes its object's rectangle (with its anchors stretched) the canvas's safe area, so
// children keep clear of notches and rounded corners.
class SafeArea : public Component {};

// Clips everything below its object to its rectangle, for drawing and for pointer hits.
class RectMask : public Component {};

}  // namespace ks
