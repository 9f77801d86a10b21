#include "content/templates/taxi_template.h"

#include <string>

#include "content/city_scene/city_layers.h"
#include "content/taxis/taxi_body.h"
#include "content/taxis/taxi_lineup.h"
#include "content/taxis/taxi_plates.h"
#include "content/templates/target_arrow.h"
#include "engine/input/input.h"
#include "engine/nav/nav_mesh_obstacle.h"
#include "engine/physics/box_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/world_text.h"
#include "engine/scene/engine.h"
#include "game/drive/car_points.h"
#include "game/drive/draw_map_path.h"
#include "game/drive/player_trigger_handler.h"
#include "game/drive/points_controller.h"
#include "game/drive/status_in_game.h"
#include "game/drive/vehicle_info_gameplay.h"
#include "game/drive/vehicle_view_config.h"
#include "game/frontend/vehicle_selection.h"
#include "packages/vehicle/device_input/vehicle_device_input.h"
#include "packages/vehicle/vehicle_controller.h"

namespace ks {

namespace {

// The passenger-spawning volume reaches well ahead of the taxi and to both kerbs, so people
// are waiting before the taxi gets there, and vanish once it has left them far behind.
constexpr Vec3 kSpawnVolumeSize{46.0f, 8.0f, 110.0f};
constexpr Vec3 kSpawnVolumeCenter{0.0f, 2.0f, 30.0f};
constexpr Vec3 kDoorVolumeSize{1.2f, 2.0f, 1.2f};
// The chase camera's height over the body builder's, and the height over the taxi's origin it
// looks at: below the roof point it follows, so the whole body stands clear of the dashboard.
constexpr float kViewLift = 0.6f;
constexpr float kViewLookHeight = 0.0f;

MeshPtr FlatPatch(Vec2 size, Vec4 color) {
  MeshBuilder b;
  b.AddBox({0.0f, 0.0f, 0.0f}, {size.x, 0.02f, size.y}, color);
  return b.Build();
}

MeshPtr ArrowMesh() {
  MeshBuilder b;
  const Vec4 c = Rgb(60, 220, 255);
  b.AddBox({0.0f, 0.0f, -0.25f}, {0.22f, 0.08f, 0.7f}, c);
  b.AddPolygon({{-0.42f, 0.0f, 0.1f}, {0.0f, 0.0f, 0.75f}, {0.42f, 0.0f, 0.1f}}, kUp, c);
  return b.Build();
}

// The following camera's view of this taxi: it follows the roof point, as far back as the body
// builder's distance for its size, a little higher than the builder's height.
void AddViewConfig(GameObject& root, const TaxiParts& parts) {
  auto& view = root.AddComponent<VehicleViewConfig>();
  view.Com = &parts.com->gameObject();
  view.FixedPos = &parts.fixedPos->gameObject();
  const float comHeight = parts.com->localPosition().y;
  view.viewDistance = parts.cameraDistance;
  view.viewHeight = parts.cameraHeight - comHeight + kViewLift;
  view.viewHeight_Ratio = (kViewLookHeight - comHeight) / view.viewHeight;
}

void BuildTaxi(GameObject& root, int index) {
  Engine& e = root.engine();
  TaxiParts parts = BuildTaxiInto(root, index);
  root.tag = "Player";
  if (Input* input = e.Get<Input>(); input && parts.controller) vehicle::ReadDevicesFrom(*input, *parts.controller);
  if (VehicleSelection::nightenv) SetHeadlights(parts, true);
  root.AddComponent<StatusInGame>();
  AddViewConfig(root, parts);

  // Where the passenger walks to: a volume tagged "doorPos" naming the door it opens.
  GameObject& doorPos = parts.doorPosition->gameObject();
  doorPos.tag = "doorPos";
  auto& doorVolume = doorPos.AddComponent<BoxCollider>();
  doorVolume.isTrigger = true;
  doorVolume.size = kDoorVolumeSize;
  doorVolume.center = Vec3(0.0f, kDoorVolumeSize.y * 0.5f, 0.0f);
  doorPos.AddComponent<CarPoints>().Door = parts.door;
  doorPos.SetActive(false);

  GameObject& spawning = e.CreateObject("PickController", &root);
  spawning.tag = "PickController";
  spawning.layer = kVolumeLayer;
  auto& spawnVolume = spawning.AddComponent<BoxCollider>();
  spawnVolume.isTrigger = true;
  spawnVolume.size = kSpawnVolumeSize;
  spawnVolume.center = kSpawnVolumeCenter;
  spawning.AddComponent<PointsController>().carTrans = &root;

  GameObject& routeObject = e.CreateObject("Route Drawer", &root);
  DrawMapPath& route = routeObject.AddComponent<DrawMapPath>();
  route.SetEnabled(false);  // on from the moment a passenger is accepted

  // The patch the passenger crosses to the door, and the arrow towards the destination.
  GameObject& patch = e.CreateObject("NavPlane", &root);
  patch.transform().SetLocalPosition(parts.doorPosition->localPosition() + Vec3(0.4f, -0.02f, 0.0f));
  auto patchLook = Material::Create(Vec4(1.0f, 1.0f, 1.0f, 0.35f), Material::Shading::Transparent);
  patchLook->SetColor("_EmissionColor", Vec4(0.9f, 0.8f, 0.2f, 1.0f));
  patch.AddComponent<MeshRenderer>(FlatPatch({2.4f, 3.0f}, Rgb(255, 220, 80)), patchLook);
  patch.SetActive(false);

  GameObject& arrow = e.CreateObject("Arrow", &root);
  arrow.transform().SetLocalPosition({0.0f, 2.6f, 0.0f});
  arrow.AddComponent<TargetArrow>();
  GameObject& arrowMesh = e.CreateObject("ArrowMesh", &arrow);
  arrowMesh.AddComponent<MeshRenderer>(ArrowMesh(), Material::Create(Vec4(1.0f), Material::Shading::Unlit));
  arrow.SetActive(false);  // the trip handler switches it on

  auto& points = root.AddComponent<CarPoints>();
  points.DoorPosition = &doorPos;
  points.SittingPosition = &parts.sittingPosition->gameObject();
  points.ExitPosition = &parts.exitPosition->gameObject();
  points.meshObstacle = parts.obstacle;
  points.Door = parts.door;
  points.SittingCube = parts.sittingCube;
  points.PointsController = &spawning;
  points.mapPath = &route;

  auto& handler = root.AddComponent<PlayerTriggerHandler>();
  handler.carpoints = &points;
  handler.navPlane = &patch;
  handler.Arrow = &arrow;

  // The vehicle's record from the garage: its paint, the player's name and its rims.
  auto& record = root.AddComponent<VehicleInfoGameplay>();
  record.fileName = std::string(TaxiAt(parts.index).fileName);
  for (Transform* anchor : parts.wheelAnchors) record.wheelTransforms.emplace_back(&anchor->gameObject());
  record.F_text = parts.frontPlate->GetComponent<WorldText>();
  record.R_text = parts.backPlate->GetComponent<WorldText>();
  record.bodyMat = parts.body->GetComponent<MeshRenderer>()->material;
  record.PlateMat = root.GetComponent<TaxiPlates>()->plateMaterial;
}

}  // namespace

Template TaxiTemplate(int index) {
  return Template{"Taxi" + std::to_string(index), [index](GameObject& root) { BuildTaxi(root, index); }};
}

std::vector<Template> TaxiTemplates() {
  std::vector<Template> out;
  for (int i = 0; i < kTaxiCount; ++i) out.push_back(TaxiTemplate(i));
  return out;
}

}  // namespace ks
