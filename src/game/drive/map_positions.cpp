/*
 * Each frame a fresh press becomes a ray through the map camera, cast at the icon layers, and the
 * object it hits goes to Tapped. Tapped reads that object's components and writes the matching
 * place into the shared DrawMapPath's Target, going through ServiceStation for a numbered station.
 * With no route drawer in place, a tap changes nothing.
 */
#include "game/drive/map_positions.h"

#include <limits>

#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/platform/application.h"
#include "engine/render/camera.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "game/drive/customer_destination_target.h"
#include "game/drive/draw_map_path.h"
#include "game/drive/service_station_number.h"

namespace ks {

void MapPositions::Update() {
  float x = 0.0f, y = 0.0f;
  if (!PressThisFrame(x, y)) return;
  Physics* physics = engine().Get<Physics>();
  const Application* app = engine().Get<Application>();
  if (!cam || !physics || !app) {
    if (!warned_) engine().log().Warning("MapPositions: no map camera, physics or screen to find a tapped icon");
    // Only a press gets this far, and the latch keeps repeated presses from logging the same
    // warning again.
    warned_ = true;
    return;
  }
  const Ray ray = cam->ScreenPointToRay({x, y}, app->screenWidth(), app->screenHeight());
  QueryOptions options;
  options.layerMask = _layer;
  options.queryTriggers = true;  // icons are often pick volumes rather than solids
  const auto hit = physics->Raycast(ray.origin, ray.direction, std::numeric_limits<float>::infinity(), options);
  if (hit && hit->collider) Tapped(hit->collider->gameObject());
}

bool MapPositions::PressThisFrame(float& x, float& y) const {
  const Input* input = engine().Get<Input>();
  if (!input) return false;
  Vec2 at{0.0f};
  if (input->GetMouseButtonDown(MouseButton::Left)) {
    // The mouse is asked first. A touch counts only when the first in the list began this frame,
    // so holding or dragging a finger does not reroute.
    at = input->mousePosition();
  } else if (input->touchCount() > 0 && input->touches().front().phase == TouchPhase::Began) {
    at = input->touches().front().position;
  } else {
    return false;
  }
  // Input counts pixels down from the top, the camera up from the bottom.
  const Application* app = engine().Get<Application>();
  x = at.x;
  // On a screen 1080 pixels high, a press 200 from the top becomes 880 from the bottom. Without an
  // Application the height is taken as 0, but Update then stops before using the position.
  y = static_cast<float>(app ? app->screenHeight() : 0) - at.y;
  return true;
}

void MapPositions::Tapped(GameObject& hit) {
  // Both are asked in turn: an icon carrying both ends up routed to the marker's target.
  if (const auto* station = hit.GetComponent<ServiceStationNumber>()) ServiceStation(station->stationNo);
  if (const auto* marker = hit.GetComponent<CustomerDestinationTarget>()) {
    if (DrawMapPath* route = DrawMapPath::_instance) route->Target = marker->target;
  }
}

void MapPositions::ServiceStation(int stationNum) {
  DrawMapPath* route = DrawMapPath::_instance;
  if (!route) return;
  switch (stationNum) {
    case 1:
      route->Target = serviceStation1;
      break;
    case 2:
      route->Target = serviceStation2;
      break;
    case 3:
      route->Target = serviceStation3;
      break;
    case 4:
      route->Target = serviceStation4;
      break;
    default:
      break;
  }
}

}  // namespace ks
