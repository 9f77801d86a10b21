// Minimap budget: what the minimap adds to a frame at 1280×720 — the shipped town's map layer,
// thirty icons and the route band drawn by the minimap's orthographic camera into its 384-pixel
// texture, following a taxi that drives and turns. Needs a display: run it under
// `xvfb-run -a -s "-screen 0 1280x720x24"` (llvmpipe). Each iteration is one whole frame (engine
// step, render, finish, swap); `median_ms` is the median frame, `minimap_ms` that median less the
// median of the same frame with the minimap camera switched off.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/city/city_layout.h"
#include "content/city_scene/city_map_layer.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "packages/minimap/map_line.h"
#include "packages/minimap/minimap_camera.h"
#include "packages/minimap/minimap_icon.h"

namespace ks {
namespace {

struct Scene {
  std::unique_ptr<Window> window;
  std::unique_ptr<Engine> engine;
  minimap::MinimapCamera* minimap = nullptr;
  GameObject* taxi = nullptr;
  std::string error;
};

Scene& Shared() {
  static Scene s = [] {
    Scene s;
    WindowOptions wo;
    wo.vsync = false;
    s.window = Window::Open(wo, &s.error);
    if (!s.window) return s;
    Engine::Options eo;
    eo.headless = false;
    s.engine = std::make_unique<Engine>(eo);
    InstallRenderer(*s.engine, s.window.get());
    Engine& e = *s.engine;
    const CityMap map = ShippedCityMap();
    const CityLayout city = GenerateCity(map, map.seed);
    GameObject& root = e.CreateObject("Town");
    BuildCityMapLayer(city, root);
    s.taxi = &e.CreateObject("Taxi");
    // Icons as the drive has them: dots for people and places, on the minimap's icon layer.
    MeshBuilder dot;
    dot.AddCylinder({0.0f, 0.0f, 0.0f}, 5.0f, 0.05f, 20, Vec4(1.0f, 0.5f, 0.9f, 1.0f));
    const MeshPtr dotMesh = dot.Build();
    const MaterialPtr flat = Material::Create(Vec4(1.0f), Material::Shading::Unlit);
    for (int i = 0; i < 30; ++i) {
      GameObject& person = e.CreateObject("Person", &root);
      person.transform().SetPosition({20.0f + 17.0f * static_cast<float>(i % 6), 0.0f, 30.0f + 15.0f * (i / 6.0f)});
      GameObject& icon = e.CreateObject("Icon", &root);
      icon.layer = kMinimapIconLayer;
      icon.AddComponent<minimap::MinimapIcon>().follow = &person;
      GameObject& look = e.CreateObject("Look", &icon);
      look.layer = kMinimapIconLayer;
      look.AddComponent<MeshRenderer>(dotMesh, flat).castShadows = false;
    }
    auto& route = e.CreateObject("Route").AddComponent<LineRenderer>();
    route.alignment = LineRenderer::Alignment::Flat;
    route.width = 1.2f;
    route.glow = true;
    for (int i = 0; i < 20; ++i) route.points.push_back({30.0f + 10.0f * i, 0.25f, 60.0f + 4.0f * (i % 5)});
    GameObject& band = e.CreateObject("Map Route");
    band.layer = kMapLayer;
    band.AddComponent<minimap::MapLine>().source = &route;
    GameObject& camObject = e.CreateObject("Minimap Camera");
    s.minimap = &camObject.AddComponent<minimap::MinimapCamera>();
    s.minimap->mapLayers = (1u << kMapLayer) | (1u << kMinimapIconLayer);
    s.minimap->background = Vec4(kMapLandColour[0], kMapLandColour[1], kMapLandColour[2], kMapLandColour[3]);
    s.minimap->target = s.taxi;
    return s;
  }();
  return s;
}

double Frame(Scene& s, int i) {
  using Clock = std::chrono::steady_clock;
  // The taxi drives a slow circle through the town, so the map turns and slides every frame.
  const float a = 0.01f * static_cast<float>(i);
  s.taxi->transform().SetPosition({250.0f + 120.0f * std::cos(a), 0.0f, 250.0f + 120.0f * std::sin(a)});
  s.taxi->transform().SetRotation(Euler(0.0f, -glm::degrees(a), 0.0f));
  const auto start = Clock::now();
  s.engine->Step(1.0 / 60.0);
  glFinish();
  s.window->Swap();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void BM_MinimapFrame(benchmark::State& state) {
  Scene& s = Shared();
  if (!s.window) {
    state.SkipWithError(("no window: " + s.error).c_str());
    return;
  }
  Camera* cam = s.minimap->camera();
  int i = 0;
  std::vector<double> without;
  cam->SetEnabled(false);
  for (int k = 0; k < 120; ++k) without.push_back(Frame(s, i++));
  cam->SetEnabled(true);
  for (int k = 0; k < 5; ++k) Frame(s, i++);  // uploads settle
  std::vector<double> frames;
  for (auto _ : state) {
    const double seconds = Frame(s, i++);
    state.SetIterationTime(seconds);
    frames.push_back(seconds);
  }
  const double median = Median(frames), base = Median(without);
  state.counters["median_ms"] = median * 1000.0;
  state.counters["minimap_ms"] = (median - base) * 1000.0;
  state.counters["map_triangles"] = static_cast<double>(s.engine->Get<Renderer>()->stats().triangles);
}
BENCHMARK(BM_MinimapFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace ks
