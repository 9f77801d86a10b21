#include "game/drive/draw_map_path.h"

#include "engine/render/line_renderer.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "game/drive/game_play_script.h"

namespace ks {

void DrawMapPath::Awake() {
  _instance = this;
  isTaxi = false;
}

void DrawMapPath::Start() { TakeDriveLine(); }

void DrawMapPath::TakeDriveLine() {
  // The drive's route line lives with the drive controller, so it outlives any one taxi.
  if (GamePlayScript* drive = GamePlayScript::_instance; drive && drive->line) line = drive->line;
}

void DrawMapPath::OnDestroy() {
  if (_instance.get() == this) _instance = nullptr;
}

void DrawMapPath::Update() {
  counter += 1.0f;
  if (!Target || counter <= waitTime) return;
  counter = 0.0f;
  Route(Target->transform().position());
}

void DrawMapPath::ResetTarget() {
  Target = &gameObject();
  isTaxi = true;
}

void DrawMapPath::SetDestinationAtFirst(GameObject& target) { Route(target.transform().position()); }

void DrawMapPath::Route(Vec3 to) {
  Navigation* nav = engine().Get<Navigation>();
  if (!line) TakeDriveLine();  // a taxi placed before the drive controller woke
  RoadArea = RouteAreaBit("Road");
  if (!nav || !line || RoadArea == 0) {
    if (!warnedNoLine_)
      engine().log().Warning("DrawMapPath on " + gameObject().name +
                             ": no route line, navigation service or \"Road\" area to draw the route with");
    warnedNoLine_ = true;
    return;
  }
  const int mask = CarRouteMask(RoadArea);
  query_.Update(*nav, *line, transform().position(), to, mask, aa, totalPositions);
  path = query_.path.corners;
}

}  // namespace ks
