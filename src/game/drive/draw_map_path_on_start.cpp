/*
 * Plans a route from this object to a target and shows it on the line, once per request or, with
 * DrawPath on, again each frame to the remembered target.
 */
#include "game/drive/draw_map_path_on_start.h"

#include <string>

#include "engine/render/line_renderer.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"

namespace ks {

void DrawMapPathOnStart::SetDestinationAtFirst(GameObject& target) {
  // Comes before the log, so the logged corner count belongs to the new route unless Redraw
  // returned early.
  Redraw(target);
  trans = &target;
  engine().log().Info("Target Name : " + target.name + " Corners" + std::to_string(path.corners.size()));
}

void DrawMapPathOnStart::Update() {
  if (DrawPath && trans) Redraw(*trans);
}

void DrawMapPathOnStart::Redraw(GameObject& target) {
  Navigation* nav = engine().Get<Navigation>();
  RoadArea = RouteAreaBit("Walkable");
  if (!nav || !line || RoadArea == 0) {
    if (!warnedNoLine_)
      engine().log().Warning("DrawMapPathOnStart on " + gameObject().name +
                             ": no line, navigation service or \"Walkable\" area to draw the route with");
    warnedNoLine_ = true;
    return;
  }
  // Returning here leaves the previously drawn line unchanged.
  if (!NearRouteArea(*nav, transform().position(), RoadArea, hit)) return;
  PlanRoute(*nav, transform().position(), target.transform().position(), RoadArea, path, points_);
  ShowRoute(*line, points_, static_cast<int>(points_.size()));
}

}  // namespace ks
