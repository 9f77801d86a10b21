// Looks at the city scene alone: opens a window, builds the shipped city by day or by night,
// saves a PNG from each of a few fixed viewpoints, times frames from the street-level view and,
// with --nav DIR, times the navigation mesh built into DIR and then loaded back from it.
//   city_view [--night] [--quality N] [--out DIR] [--frames N] [--nav DIR]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <glm/geometric.hpp>
#include <map>
#include <string>
#include <vector>

#include "content/city/city_layout.h"
#include "content/city_scene/city_nav.h"
#include "content/city_scene/city_scene.h"
#include "content/city_scene/traffic_car_looks.h"
#include "content/city_scene/traffic_from_city.h"
#include "content/city_scene/traffic_lights.h"
#include "engine/nav/navigation.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/scene/engine.h"
#include "packages/traffic/traffic_spawner.h"
#include "packages/traffic/traffic_system.h"

namespace {

using Clock = std::chrono::steady_clock;
// Seconds elapsed since t. The steady clock cannot jump when the system time is adjusted.
double Since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// Sorts its own copy, so the caller's order survives. An even count yields the upper of the two
// middle values: 1, 2, 3, 4 gives 3. An empty list gives 0, which happens for the street view with
// --frames 1.
double Median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// A named camera position. The name ends up in the PNG file name, and main picks out "street" by
// it for the long timing run.
struct View {
  const char* name;
  ks::Vec3 eye, target;
};

// Viewpoints placed from the layout: over the town, down a street, by the river at a bridge,
// over the central junction.
std::vector<View> Views(const ks::CityLayout& city) {
  // A plan position: its y holds the world z, as in the layout's min and max.
  const ks::Vec2 mid = (city.min + city.max) * 0.5f;
  std::vector<View> views = {{"overview", {city.min.x - 60.0f, 140.0f, city.min.y - 60.0f}, {mid.x, 0.0f, mid.y}}};
  // Starts the search for the node nearest the middle, so the layout must have at least one node.
  // On a tie the earlier node stays.
  const ks::RoadNode* centre = &city.nodes.front();
  for (const ks::RoadNode& n : city.nodes)
    if (glm::length(ks::Vec2(n.position.x, n.position.z) - mid) <
        glm::length(ks::Vec2(centre->position.x, centre->position.z) - mid))
      centre = &n;
  const ks::Vec3 c = centre->position;
  // Eye and target share the same sideways offset, so the camera looks straight along +Z, from 55
  // units before the junction to 20 past it.
  views.push_back({"street", c + ks::Vec3(-1.75f, 1.6f, -55.0f), c + ks::Vec3(-1.75f, 1.2f, 20.0f)});
  views.push_back({"junction", c + ks::Vec3(30.0f, 26.0f, -30.0f), c});
  if (!city.bridges.empty()) {
    // Takes the bridge halfway through the list. The midpoint of two opposite deck corners is the
    // middle of the deck.
    const ks::Quad& d = city.bridges[city.bridges.size() / 2].deck;
    const ks::Vec3 b = (d[0] + d[2]) * 0.5f;
    views.push_back({"river", b + ks::Vec3(-45.0f, 9.0f, -18.0f), b + ks::Vec3(0.0f, -1.0f, 0.0f)});
  }
  // The first volume with each tag gives one view; a tag that is absent from the town simply adds
  // none.
  for (const char* tag : {"GasStation", "Hurdles"})
    for (const ks::TaggedVolume& v : city.volumes)
      if (v.tag == tag) {
        // From behind, over the lane next to it, looking along the traffic.
        const float yaw = glm::radians(v.box.yaw);
        // Yaw 0 looks along +Z with right along +X; yaw 90 looks along +X with right along -Z.
        const ks::Vec3 ahead(std::sin(yaw), 0.0f, std::cos(yaw)), right(ahead.z, 0.0f, -ahead.x);
        views.push_back({v.tag == "Hurdles" ? "works" : "station",
                         v.box.center - ahead * 20.0f - right * 4.0f + ks::Vec3(0.0f, 5.0f, 0.0f),
                         v.box.center + right * 6.0f});
        break;
      }
  return views;
}

}  // namespace

int main(int argc, char** argv) {
  bool night = false;
  int quality = 4, frames = 60;
  std::filesystem::path out = "build/visual", navDir;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Options that take a value match only when another argument follows; otherwise they end in
    // the usage message.
    const bool more = i + 1 < argc;
    if (a == "--night")
      night = true;
    else if (a == "--quality" && more)
      quality = std::atoi(argv[++i]);
    else if (a == "--out" && more)
      out = argv[++i];
    else if (a == "--frames" && more)
      frames = std::max(1, std::atoi(argv[++i]));
    else if (a == "--nav" && more)
      navDir = argv[++i];
    else {
      std::fprintf(stderr, "usage: city_view [--night] [--quality N] [--out DIR] [--frames N] [--nav DIR]\n");
      return 2;
    }
  }
  std::filesystem::create_directories(out);

  auto t0 = Clock::now();
  const ks::CityMap map = ks::ShippedCityMap();
  // The map's own seed is used, so the views show the same town from run to run.
  const ks::CityLayout city = ks::GenerateCity(map, map.seed);
  std::printf("layout: %.1f ms, %zu buildings, %zu trees, %zu props\n", Since(t0) * 1e3, city.buildings.size(),
              city.trees.size(), city.props.size());

  std::string error;
  ks::WindowOptions wo;
  // With vsync on, Swap would wait for the display and the frame times would measure the refresh
  // rate instead of the work.
  wo.vsync = false;
  auto window = ks::Window::Open(wo, &error);
  if (!window) {
    std::fprintf(stderr, "city_view: %s\n", error.c_str());
    return 1;
  }
  ks::Engine::Options eo;
  eo.headless = false;
  ks::Engine engine(eo);
  ks::Renderer& renderer = ks::InstallRenderer(engine, window.get());
  ks::InstallPhysics(engine);
  // The level goes to the renderer here and to the scene builder through options.quality below;
  // keep the two in step.
  renderer.quality().SetQualityLevel(quality);

  // The scene time printed below runs until after the traffic is set up, so it covers more than
  // BuildCityScene.
  t0 = Clock::now();
  ks::CitySceneOptions options;
  options.night = night;
  options.quality = quality;
  // Renderer and physics are installed on the engine before the scene is built into it.
  ks::CityScene scene = ks::BuildCityScene(engine, city, options);
  {
    ks::Engine::ConstructionScope scope(engine);
    ks::GameObject& trafficRoot = engine.CreateObject("TrafficData");
    ks::TrafficSystem& traffic = trafficRoot.AddComponent<ks::TrafficSystem>();
    traffic.dressCar = ks::DressTrafficCar;
    traffic.SetNetwork(ks::TrafficFromCity(city));
    ks::BuildTrafficLights(traffic, city, traffic.gameObject());
    trafficRoot.AddComponent<ks::TrafficSpawner>().spawnMin = 0.0f;
  }
  std::printf("scene: %.1f ms, %d batches, %zu lamp lights\n", Since(t0) * 1e3, scene.batchCount,
              scene.lampLights.size());
  std::map<std::string, long> triangles;
  std::vector<ks::MeshRenderer*> renderers;
  scene.root->GetComponentsInChildren(renderers);
  // Totals are grouped by the object name up to its last space, so "Roof 3" and "Roof 12" would
  // both count under "Roof". A name without a space is kept whole, because substr accepts npos as
  // the length.
  for (ks::MeshRenderer* r : renderers)
    triangles[r->gameObject().name.substr(0, r->gameObject().name.rfind(' '))] += r->mesh->triangleCount();
  for (const auto& [name, count] : triangles) std::printf("  %s: %ld triangles\n", name.c_str(), count);

  if (!navDir.empty()) {
    // The scene builds the mesh when the service is there; here it is timed on its own.
    ks::Navigation& nav = ks::InstallNavigation(engine, navDir);
    // DIR is deleted with everything in it, so that the first call below has to build the mesh and
    // the later ones can load what it saved.
    std::filesystem::remove_all(navDir);
    const ks::CityNavResult built = ks::BuildCityNavMesh(nav, city);
    std::vector<double> loads;
    // Five loads give the median a true middle value. A load that missed the cache is reported,
    // yet its time still counts.
    for (int i = 0; i < 5; ++i) {
      const ks::CityNavResult loaded = ks::BuildCityNavMesh(nav, city);
      if (!loaded.fromCache) std::printf("navmesh: load %d did not come from the cache\n", i);
      loads.push_back(loaded.seconds);
    }
    std::printf("navmesh: built %s in %.0f ms (%d polygons); cache load median %.1f ms of 5\n",
                built.ok ? "ok" : "FAILED", built.seconds * 1e3, built.polygons, Median(loads) * 1e3);
  }

  const std::string look = night ? "night" : "day";
  for (const View& v : Views(city)) {
    scene.camera->transform().SetPosition(v.eye);
    scene.camera->transform().LookAt(v.target);
    std::vector<double> times;
    // The names are C strings, so strcmp compares the text; == would compare pointers. Views other
    // than the street one get 3 frames, 2 of them timed.
    const int count = std::strcmp(v.name, "street") == 0 ? frames : 3;
    for (int i = 0; i < count; ++i) {
      const auto f = Clock::now();
      // A fixed step moves the scene on by the same amount per frame, however long the frame
      // really took.
      engine.Step(1.0 / 60.0);
      // The last frame is neither swapped nor timed here: it must stay in the back buffer for the
      // screenshot, and is shown by the Swap after it. With 60 frames there are 59 times.
      if (i + 1 < count) {
        window->Swap();
        times.push_back(Since(f));
      }
    }
    // For example build/visual/city_day_street.png with the default options.
    const std::string path = (out / ("city_" + look + "_" + v.name + ".png")).string();
    if (!window->SaveScreenshot(path, &error)) {
      std::fprintf(stderr, "city_view: %s\n", error.c_str());
      return 1;
    }
    window->Swap();
    const auto& s = renderer.stats();
    std::printf("%s: %d draw calls, %d instances, %ld triangles; frame median %.2f ms of %zu\n", path.c_str(),
                s.drawCalls, s.instances, s.triangles, Median(times) * 1e3, times.size());
  }
  // Called while window and engine both still exist. The engine is declared after the window, so
  // on return it is destroyed first.
  renderer.ReleaseWindow();
  return 0;
}
