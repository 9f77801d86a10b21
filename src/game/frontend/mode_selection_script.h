#pragma once
// On the mode panel: its canvas draws in camera space while the panel shows (so the showroom's
// camera frames it), and as a screen overlay again once it hides.
#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace ks {

class Camera;
class Canvas;

class ModeSelectionScript : public Component {
 public:
  Ref<Canvas> _canvas;
  Ref<Camera> camera;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace ks
