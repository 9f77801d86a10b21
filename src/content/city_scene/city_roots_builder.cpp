#include "content/city_scene/city_roots_builder.h"

#include <string>

#include "content/city/city_layout.h"
#include "content/city_scene/city_map_layer.h"
#include "content/city_scene/city_markers.h"
#include "content/city_scene/city_scene.h"
#include "content/city_scene/city_scenery.h"
#include "content/city_scene/city_volume.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/rain_effect.h"
#include "engine/scene/engine.h"
#include "game/drive/city_roots.h"
#include "game/drive/final_point.h"
#include "game/drive/service_station_number.h"
#include "game/drive/set_player_position.h"
#include "game/drive/water_script.h"

namespace ks {

namespace {

GameObject& PoseObject(Engine& e, const std::string& name, const Placement& pose, GameObject* parent) {
  GameObject& o = e.CreateObject(name, parent);
  o.transform().SetPosition(pose.position);
  o.transform().SetEulerAngles({0.0f, pose.yaw, 0.0f});
  return o;
}

// A zone's destination: its pose in the kerb lane; child 0 a spare, child 1 the aim point.
GameObject& FinalPosition(Engine& e, const Zone& zone, GameObject& parent) {
  GameObject& at = PoseObject(e, "FinalPosition " + zone.name, zone.finalPosition, &parent);
  e.CreateObject("Arrival", &at);
  GameObject& aim = e.CreateObject("Aim", &at);
  aim.transform().SetPosition(zone.aimPoint);
  return at;
}

GameObject& LevelRootObject(Engine& e, const LevelRoot& level, GameObject& parent) {
  const std::string name =
      (level.kind == LevelKind::Mission ? "Mission " : "Driving Test ") + std::to_string(level.number);
  GameObject& root = e.CreateObject(name, &parent);
  // Switched off before its children are made, so SetPlayerPosition is added under an inactive
  // root and the level waits until it is activated.
  root.SetActive(false);
  PoseObject(e, "Start", level.start, &root).AddComponent<SetPlayerPosition>();
  for (size_t i = 0; i < level.customers.size(); ++i)
    PoseObject(e, "Customer " + std::to_string(i + 1), level.customers[i], &root).tag = "Customer";
  for (size_t i = 0; i < level.reachPoints.size(); ++i)
    PoseObject(e, "ReachPoint " + std::to_string(i + 1), level.reachPoints[i], &root).tag = "ReachPoint";
  return root;
}

}  // namespace

CityRoots& PublishCityRoots(const CityLayout& city, CityScene& scene, const CityRootsInput& input) {
  Engine& e = scene.root->engine();
  GameObject& holder = e.CreateObject("CityRoots");
  CityRoots& roots = holder.AddComponent<CityRoots>();
  roots.TrafficData = input.trafficData;
  roots.Signals = input.signals;
  roots.environment = input.environment;
  roots.landMin = city.min - Vec2(kCityMargin);
  roots.landMax = city.max + Vec2(kCityMargin);
  roots.floorHeight = city.rivers.empty() ? 0.0f : city.rivers.front().bedDepth;
  if (scene.rain) roots.rain = &scene.rain->gameObject();
  if (scene.groundCollider) roots.ground = &scene.groundCollider->gameObject();

  GameObject& finals = e.CreateObject("FinalPositions", &holder);
  roots.serviceStations.resize(4);
  for (GameObject* volume : scene.volumes) {
    const CityVolume* data = volume->GetComponent<CityVolume>();
    if (!data) continue;
    if (volume->CompareTag("FinalPositionPath") && data->zone >= 0 &&
        data->zone < static_cast<int>(city.zones.size())) {
      auto& point = volume->AddComponent<FinalPoint>();
      point.FinalPosition = &FinalPosition(e, city.zones[data->zone], finals);
      roots.zones.emplace_back(volume);
    }
    if (data->waterScript) volume->AddComponent<waterScript>();
    if (volume->CompareTag("ServiceStation") && data->serviceStationNumber >= 1 && data->serviceStationNumber <= 4) {
      volume->AddComponent<ServiceStationNumber>().stationNo = data->serviceStationNumber;
      roots.serviceStations[data->serviceStationNumber - 1] = volume;
    }
  }

  AddZonePaths(city, scene.volumes);
  AddStationSigns(scene.volumes, holder);
  BuildCityMapLayer(city, holder);

  GameObject& starts = e.CreateObject("taxiSpawnPoints", &holder);
  for (size_t i = 0; i < city.taxiStarts.size(); ++i)
    PoseObject(e, "Start " + std::to_string(i + 1), city.taxiStarts[i], &starts);
  roots.taxiSpawnPoints = &starts;

  GameObject& picks = e.CreateObject("PickPoints", &holder);
  for (size_t i = 0; i < city.pickPoints.size(); ++i)
    AddPickBeacon(PoseObject(e, "Pick " + std::to_string(i + 1), city.pickPoints[i], &picks));
  picks.SetActive(false);  // the drive shows them in a career drive
  roots.PickPoints = &picks;

  GameObject& levels = e.CreateObject("Levels", &holder);
  roots.missions.resize(1);
  roots.drivingTests.resize(1);
  for (const LevelRoot& level : city.levels) {
    auto& list = level.kind == LevelKind::Mission ? roots.missions : roots.drivingTests;
    if (level.number < 1) continue;
    if (static_cast<int>(list.size()) <= level.number) list.resize(level.number + 1);
    list[level.number] = &LevelRootObject(e, level, levels);
  }
  return roots;
}

}  // namespace ks
