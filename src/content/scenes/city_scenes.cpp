#include "content/scenes/city_scenes.h"

#include "content/city/city_layout.h"
#include "content/city/city_map.h"
#include "content/city_scene/city_layers.h"
#include "content/city_scene/city_roots_builder.h"
#include "content/city_scene/city_scene.h"
#include "content/city_scene/crossing_lights.h"
#include "content/city_scene/crossing_watch.h"
#include "content/city_scene/traffic_car_looks.h"
#include "content/city_scene/traffic_from_city.h"
#include "content/city_scene/traffic_lights.h"
#include "content/people/person_builder.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/scene/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/frontend/load_next_scene.h"
#include "game/progress/sound_manager.h"
#include "packages/pedestrians/pedestrian_spawner.h"
#include "packages/pedestrians/pedestrians.h"
#include "packages/pedestrians/walker.h"
#include "packages/traffic/traffic_spawner.h"
#include "packages/traffic/traffic_system.h"

namespace ks {

namespace {

GameObject& LoadingCanvas(Engine& engine) {
  GameObject& root = engine.CreateObject("LoadingCanvas");
  root.AddComponent<RectTransform>();
  root.AddComponent<Canvas>();
  root.AddComponent<CanvasScaler>();
  GameObject& band = engine.CreateObject("Band", &root);
  band.AddComponent<RectTransform>().SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f}).SetPivot({0.5f, 0.0f}).SetSize({0, 120});
  band.AddComponent<Image>().color = {0.08f, 0.1f, 0.18f, 0.8f};
  GameObject& label = engine.CreateObject("Label", &band);
  label.AddComponent<RectTransform>().Stretch();
  Text& text = label.AddComponent<Text>();
  text.text = "Loading...";
  text.fontSize = 44;
  text.alignment = TextAnchor::MiddleCenter;
  return root;
}

// One person of the town, in a random look, walking the pavements.
void BuildWalker(GameObject& root) {
  Engine& e = root.engine();
  const PersonLook look = RandomLook(e.random());
  BuildPerson(e, look, &root);
  WalkerOptions options;
  options.type = look.female ? CustomerType::female : CustomerType::male;
  options.height = look.height;
  if (SoundManager* sounds = SoundManager::instance)
    options.deathSounds = {look.female ? sounds->FemaleScream : sounds->MaleScream};
  AddWalkerParts(root, options);
}

}  // namespace

const CityLayout& TownLayout() {
  static const CityLayout layout = [] {
    const CityMap map = ShippedCityMap();
    return GenerateCity(map, map.seed);
  }();
  return layout;
}

void BuildCityDayOrNight(Engine& engine, bool night) {
  CitySceneOptions options;
  options.night = night;
  if (Renderer* renderer = engine.Get<Renderer>()) options.quality = renderer->quality().level();
  CityScene city = BuildCityScene(engine, TownLayout(), options);

  GameObject& canvas = LoadingCanvas(engine);
  // A view down the street from the first taxi start, until the drive brings its own camera.
  if (!TownLayout().taxiStarts.empty()) {
    const Placement& start = TownLayout().taxiStarts.front();
    const Vec3 ahead = Euler(0.0f, start.yaw, 0.0f) * kForward;
    city.camera->transform().SetPosition(start.position - ahead * 22.0f + kUp * 14.0f);
    city.camera->transform().LookAt(start.position + ahead * 30.0f);
  }

  // What the drive brings into view when it starts: the traffic and the people.
  GameObject& env = engine.CreateObject("EnvironmentRoot");
  env.SetActive(false);
  GameObject& traffic = engine.CreateObject("TrafficData", &env);
  TrafficSystem& system = traffic.AddComponent<TrafficSystem>();
  system.dressCar = DressTrafficCar;
  system.sensorLayer = kVolumeLayer;  // the cars' sensors look for the taxi, never at the ground
  system.SetNetwork(TrafficFromCity(TownLayout()));
  system.IsCrossingOccupied = WatchCrossings(engine, TownLayout());  // cars give way to people on the zebras
  // The junction lights wait under their own root until the drive switches them on.
  GameObject& signals = engine.CreateObject("Signals", &traffic);
  signals.SetActive(false);
  BuildTrafficLights(system, TownLayout(), signals);
  BuildSignalHeads(system, TownLayout(), signals);
  InstallPedestrians(engine).mayCross = CrossingLights(system, TownLayout());  // people wait for their green
  traffic.AddComponent<TrafficSpawner>();
  GameObject& walkers = engine.CreateObject("Walkers", &env);
  auto& people = walkers.AddComponent<PedestrianSpawner>();
  people.walker = Template{"Walker", BuildWalker};
  people.targetCount = 60;  // a busy town around the taxi
  PublishCityRoots(TownLayout(), city, {&traffic, &signals, &env});
  LoadNextScene& loader = engine.CreateObject("LoadNextScene").AddComponent<LoadNextScene>();
  loader.Cam = &city.camera->gameObject();
  loader.CanvasObj = &canvas;
  loader.Env = &env;
}

}  // namespace ks
