/*
 * Holds the open state of the whole-map view and brings the screen, the camera and the HUD objects
 * in line with it. Open and Close return early when nothing changes; otherwise they set the flag
 * and let Apply do the switching. Update polls the toggle button and, while open, watches the
 * window size.
 */
#include "packages/minimap/map_view_toggle.h"

#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "engine/render/camera.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "packages/minimap/map_area.h"

namespace ks::minimap {

// Settles the scene into the current state, so a view left active in the scene is hidden at the
// start.
void MapViewToggle::Start() { Apply(); }

void MapViewToggle::Update() {
  if (!button.empty())
    if (const Input* input = engine().Get<Input>(); input && input->GetButtonDown(button)) Toggle();
  if (!open_) return;
  const Application* app = engine().Get<Application>();
  if (app && (app->screenWidth() != width_ || app->screenHeight() != height_)) {
    width_ = app->screenWidth();
    height_ = app->screenHeight();
    onResized.Invoke();
  }
}

void MapViewToggle::Open() {
  if (open_) return;
  open_ = true;
  // Runs before onOpened, so listeners find the camera aimed and enabled. The size is also stored
  // before that event, which keeps the next Update from raising onResized for the same size.
  Apply();
  if (const Application* app = engine().Get<Application>()) {
    width_ = app->screenWidth();
    height_ = app->screenHeight();
  }
  onOpened.Invoke();
}

void MapViewToggle::Close() {
  if (!open_) return;
  open_ = false;
  Apply();
}

void MapViewToggle::Apply() {
  if (!view || !camera) {
    // Warns once, then carries on with whichever parts are set.
    if (!warned_) engine().log().Warning("MapViewToggle: no map view or map camera");
    warned_ = true;
  }
  if (open_) Aim();
  if (camera) camera->SetEnabled(open_);
  if (view && view->activeSelf() != open_) view->SetActive(open_);
  for (const Ref<GameObject>& o : hiddenWhileOpen)
    if (o) o->SetActive(!open_);
  for (const Ref<CanvasGroup>& g : fadedWhileOpen) {
    if (!g) continue;
    g->alpha = open_ ? 0.0f : 1.0f;
    g->blocksRaycasts = !open_;
  }
}

void MapViewToggle::Aim() {
  if (!camera || !area) return;
  const Vec2 c = area->center();
  Transform& t = camera->transform();
  t.SetPosition({c.x, height, c.y});
  t.SetRotation(Euler(90.0f, 0.0f, 0.0f));
}

}  // namespace ks::minimap
