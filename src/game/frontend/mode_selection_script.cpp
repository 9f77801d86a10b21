#include "game/frontend/mode_selection_script.h"

#include "engine/render/camera.h"
#include "engine/ui/canvas.h"

namespace ks {

void ModeSelectionScript::OnEnable() {
  if (_canvas) _canvas->SetRenderMode(CanvasRenderMode::Camera, camera.get());
}

void ModeSelectionScript::OnDisable() {
  if (_canvas) _canvas->SetRenderMode(CanvasRenderMode::ScreenOverlay);
}

}  // namespace ks
