#include "content/city_scene/city_scene.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "content/city_scene/city_batches.h"
#include "content/city_scene/city_layers.h"
#include "content/city_scene/city_scenery.h"
#include "content/city_scene/city_volume.h"
#include "engine/nav/navigation.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/day_night.h"
#include "engine/render/environment.h"
#include "engine/render/light.h"
#include "engine/render/rain_effect.h"
#include "engine/scene/engine.h"

namespace ks {

namespace {

std::vector<MaterialPtr> MakeMaterials(CityScene& scene) {
  std::vector<MaterialPtr> m(static_cast<size_t>(CityMaterial::Count));
  auto& ground = m[static_cast<size_t>(CityMaterial::Ground)] = Material::Create();
  ground->castShadows = false;
  m[static_cast<size_t>(CityMaterial::Solid)] = Material::Create();
  m[static_cast<size_t>(CityMaterial::Props)] = m[static_cast<size_t>(CityMaterial::Solid)];
  auto& water = m[static_cast<size_t>(CityMaterial::Water)] = Material::Create();
  water->SetFloat("_Glossiness", 0.7f);
  water->castShadows = false;
  auto& dark = m[static_cast<size_t>(CityMaterial::WindowsDark)] = Material::Create();
  dark->castShadows = false;
  auto& lit = m[static_cast<size_t>(CityMaterial::WindowsLit)] = Material::Create();
  lit->castShadows = false;
  auto& heads = m[static_cast<size_t>(CityMaterial::LampHeads)] = Material::Create(Vec4(0.95f, 0.93f, 0.86f, 1.0f));
  heads->castShadows = false;
  scene.litWindows = lit.get();
  scene.lampHeads = heads.get();
  // The dark windows keep their day look at night: a house with no one home.
  dark->SetColor(Vec4(0.17f, 0.21f, 0.27f, 1.0f));
  dark->SetFloat("_Glossiness", 0.8f);
  return m;
}

void AddVolume(Engine& e, GameObject& parent, const TaggedVolume& v, int index, CityScene& scene) {
  GameObject& o = e.CreateObject(v.name.empty() ? v.tag : v.name, &parent);
  o.tag = v.tag;
  o.transform().SetPosition(v.pose.position);
  o.transform().SetEulerAngles({0.0f, v.pose.yaw, 0.0f});
  auto& data = o.AddComponent<CityVolume>();
  data.index = index;
  data.serviceStationNumber = v.serviceStationNumber;
  data.waterScript = v.waterScript;
  data.zone = v.zone;
  // The trigger sits on the tagged object itself when it shares the pose's heading, else on a
  // child turned to the box, tagged alike, so a trigger call always finds the tag.
  GameObject* holder = &o;
  if (std::fabs(std::remainder(v.box.yaw - v.pose.yaw, 360.0f)) > 0.01f) {
    holder = &e.CreateObject("Trigger", &o);
    holder->tag = v.tag;
    holder->transform().SetPosition(v.pose.position);
    holder->transform().SetEulerAngles({0.0f, v.box.yaw, 0.0f});
  }
  auto& box = holder->AddComponent<BoxCollider>();
  box.isTrigger = true;
  box.size = v.box.halfExtents * 2.0f;
  box.center = holder->transform().InverseTransformPoint(v.box.center);
  scene.volumes.push_back(&o);
}

}  // namespace

int CityLampLightBudget(int quality) {
  // The renderer lights each pixel by the nearest few (the quality's maxPointLights), so from
  // "Good" up every lamp may carry one; below, an evenly spread share keeps the light list short.
  static constexpr int kBudget[] = {60, 120, 240, 1 << 20, 1 << 20, 1 << 20};
  return kBudget[std::clamp(quality, 0, 5)];
}

CityScene BuildCityScene(Engine& e, const CityLayout& city, const CitySceneOptions& options) {
  CityScene scene;
  Engine::ConstructionScope construction(e);
  GameObject& root = e.CreateObject(city.name.empty() ? "City" : city.name);
  scene.root = &root;

  GameObject& env = e.CreateObject("Environment", &root);
  scene.environment = &env.AddComponent<Environment>();
  GameObject& sun = e.CreateObject("Sun", &root);
  scene.sun = &sun.AddComponent<Light>();
  scene.sun->type = Light::Type::Directional;
  scene.sun->shadows = true;

  const Vec2 mid = (city.min + city.max) * 0.5f;
  GameObject& cam = e.CreateObject("Main Camera", &root);
  cam.tag = "MainCamera";
  cam.transform().SetPosition({mid.x, 60.0f, city.min.y - 40.0f});
  cam.transform().LookAt({mid.x, 0.0f, mid.y});
  scene.camera = &cam.AddComponent<Camera>();
  scene.camera->farClipPlane = 1200.0f;

  // Scenery, merged per material and per square of the town.
  CityBatches batches(options.batchSquare);
  ColliderSoup ground;
  LampBulbs bulbs;
  // Topmost surfaces first: within a batch they are drawn in this order, so the land under the
  // streets and yards fails the depth test instead of being shaded and then covered.
  AddRoads(city, batches, ground);
  AddPavementsAndYards(city, batches, ground);
  AddRiver(city, batches, ground);
  AddBridges(city, batches, ground);
  AddBuildings(city, batches);
  AddTrees(city, batches);
  AddProps(city, batches, bulbs);
  AddStationsAndRoadWorks(city, batches);
  AddGround(city, batches, ground);
  GameObject& scenery = e.CreateObject("Scenery", &root);
  const std::vector<MaterialPtr> materials = MakeMaterials(scene);
  scene.batchCount = batches.Emit(e, scenery, materials);

  GameObject& groundObject = e.CreateObject("Ground Collider", &root);
  groundObject.layer = kGroundLayer;
  if (Physics* physics = e.Get<Physics>()) physics->IgnoreLayerCollision(kVolumeLayer, kGroundLayer);
  scene.groundCollider = &groundObject.AddComponent<MeshCollider>();
  scene.groundCollider->vertices = std::move(ground.vertices);
  scene.groundCollider->indices = std::move(ground.indices);

  GameObject& houses = e.CreateObject("Buildings", &root);
  for (const Building& b : city.buildings) {
    GameObject& o = e.CreateObject(b.use == BuildingUse::Shop      ? "Shop"
                                   : b.use == BuildingUse::Station ? "Kiosk"
                                                                   : "House",
                                   &houses);
    o.transform().SetPosition({b.footprint.center.x, 0.0f, b.footprint.center.z});
    o.transform().SetEulerAngles({0.0f, b.footprint.yaw, 0.0f});
    auto& box = o.AddComponent<BoxCollider>();
    box.size = {b.footprint.halfExtents.x * 2.0f, b.height, b.footprint.halfExtents.z * 2.0f};
    box.center = {0.0f, b.height * 0.5f, 0.0f};
    scene.buildings.push_back(&o);
  }

  // Lamps: every head glows at night; as many lamps as the quality allows carry a real light.
  GameObject& lamps = e.CreateObject("Lamp Lights", &root);
  const int budget = std::min<int>(CityLampLightBudget(options.quality), static_cast<int>(bulbs.points.size()));
  for (int i = 0; i < budget; ++i) {
    const size_t k = bulbs.points.size() * static_cast<size_t>(i) / static_cast<size_t>(budget);
    GameObject& bulb = e.CreateObject("Lamp Light", &lamps);
    bulb.transform().SetPosition(bulbs.points[k]);
    Light& l = bulb.AddComponent<Light>();
    l.type = Light::Type::Point;
    l.color = {1.0f, 0.80f, 0.52f};
    l.range = 18.0f;
    l.intensity = 2.6f;
    scene.lampLights.push_back(&l);
  }

  GameObject& volumes = e.CreateObject("Volumes", &root);
  for (size_t i = 0; i < city.volumes.size(); ++i) AddVolume(e, volumes, city.volumes[i], static_cast<int>(i), scene);

  if (options.navigation)
    if (Navigation* nav = e.Get<Navigation>()) scene.nav = BuildCityNavMesh(*nav, city);

  GameObject& rain = e.CreateObject("Rain", &root);
  scene.rain = &rain.AddComponent<RainEffect>();
  ApplyCityLook(scene, options.night);
  return scene;
}

void ApplyCityLook(CityScene& s, bool night) {
  s.night = night;
  ApplyDayNight({s.environment, s.sun, s.lampLights, s.lampHeads, s.litWindows, s.rain, Vec3(42.0f, 60.0f, 0.0f),
                 Vec3(38.0f, 150.0f, 0.0f)},
                night);
}

}  // namespace ks
