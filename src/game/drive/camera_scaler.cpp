#include "game/drive/camera_scaler.h"

#include <algorithm>

#include "engine/platform/application.h"
#include "engine/render/camera.h"
#include "engine/scene/engine.h"

namespace ks {

float CameraScaler::SizeFor(int w, int h) const {
  if (w <= 0 || h <= 0) return defaultSize;
  const float W = static_cast<float>(w), H = static_cast<float>(h);
  const float a = h_amount * (W / H) * 0.5f * (H / W);  // half the height that must fit
  const float b = w_amount * (H / W) * 0.5f;            // the half height that shows the width
  return std::max(a, b) + defaultSize;
}

void CameraScaler::SetRes() {
  const Application* app = engine().Get<Application>();
  if (!app || !cam) {
    if (!noted_) engine().log().Warning(app ? "CameraScaler: no cam set" : "CameraScaler: no application service");
    noted_ = true;
    return;
  }
  current_w = app->screenWidth();
  current_h = app->screenHeight();
  cam->orthographicSize = SizeFor(current_w, current_h);
}

void CameraScaler::OnEnable() { SetRes(); }

void CameraScaler::Update() {
  const Application* app = engine().Get<Application>();
  if (app && (app->screenWidth() != current_w || app->screenHeight() != current_h)) SetRes();
}

}  // namespace ks
