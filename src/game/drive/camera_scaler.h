#pragma once
// Sizes an orthographic camera so that an area of w_amount × h_amount world units always fits
// the screen, whatever its shape, plus a margin. It sizes the camera when shown and again
// whenever the screen's size changes; SetRes() does it at once.
#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace ks {

class Camera;

class CameraScaler : public Component {
 public:
  int current_w = 0, current_h = 0;  // the screen size last used, pixels
  float w_amount = 33.5f;            // world units across that must fit
  float h_amount = 20.0f;            // world units high that must fit
  Ref<Camera> cam;
  float defaultSize = 0.0f;  // margin added to the orthographic size

  void OnEnable() override;
  void Update() override;

  // Sizes `cam` for the application's current screen.
  void SetRes();
  // The orthographic size (half the visible height) that fits the area on a w × h screen.
  float SizeFor(int w, int h) const;

 private:
  bool noted_ = false;
};

}  // namespace ks
