/*
 * Keeps a canvas registered with the UI service while it is enabled, and works out how many window
 * pixels one canvas unit covers.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/engine.h"
#include "engine/ui/ui_system.h"

namespace ks {

void Canvas::OnEnable() {
  if (auto* ui = engine().Get<UiSystem>()) {
    ui->RegisterCanvas(*this);
    registeredWith_ = ui;
  } else {
    engine().log().Error("Canvas on " + gameObject().name + ": no UI service is installed; it is not drawn");
  }
}

float Canvas::scaleFactor() const {
  if (auto* ui = engine().Get<UiSystem>()) ui->EnsureLayout();
  return scaleFactor_;
}

void Canvas::OnDisable() {
  // Leaves the service that was joined, without looking it up again; null means none was.
  if (registeredWith_) registeredWith_->UnregisterCanvas(*this);
  registeredWith_ = nullptr;
}

float CanvasScaler::ScaleFor(float windowWidth, float windowHeight) const {
  if (uiScaleMode == Mode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
  if (windowWidth <= 0 || windowHeight <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
  const float logW = std::log2(windowWidth / referenceResolution.x);
  const float logH = std::log2(windowHeight / referenceResolution.y);
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // Blending logarithms balances ratios: width doubled, height unchanged and match 0.5 give 2^0.5,
  // about 1.41, not 1.5.
  return std::exp2(logW + (logH - logW) * match);
}

}  // namespace ks
