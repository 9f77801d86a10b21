/*
 * Counts frames and, while a target is set, runs a route query from this object to it that feeds
 * the line and the corner lists. A missing service, line or area skips the query with a single
 * warning.
 */
#include "game/drive/draw_map_path_demo.h"

#include "engine/render/line_renderer.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"

namespace ks {

void DrawMapPathDemo::Awake() {
  _instance = this;
  isTaxi = false;
}

void DrawMapPathDemo::OnDestroy() {
  if (_instance.get() == this) _instance = nullptr;
}

void DrawMapPathDemo::Update() {
  counter += 1.0f;
  // With waitTime at 2, counts 1 and 2 return and count 3 routes.
  if (!Target || counter <= waitTime) return;
  counter = 0.0f;
  Route(Target->transform().position());
}

void DrawMapPathDemo::ResetTarget() {
  Target = &gameObject();
  isTaxi = true;
}

// Routes once without storing the target, so Update does not follow it.
void DrawMapPathDemo::SetDestinationAtFirst(GameObject& target) { Route(target.transform().position()); }

void DrawMapPathDemo::Route(Vec3 to) {
  Navigation* nav = engine().Get<Navigation>();
  RoadArea = RouteAreaBit("Road");
  if (!nav || !line || RoadArea == 0) {
    if (!warnedNoLine_)
      engine().log().Warning("DrawMapPathDemo on " + gameObject().name +
                             ": no route line, navigation service or \"Road\" area to draw the route with");
    warnedNoLine_ = true;
    return;
  }
  query_.Update(*nav, *line, transform().position(), to, CarRouteMask(RoadArea), aa, totalPositions);
  path = query_.path.corners;
}

}  // namespace ks
