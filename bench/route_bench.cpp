// Route guidance budget: one update of the taxi's route drawer on the shipped town's navigation
// mesh (the on-road test, the path to the destination on the roads and laying its corners on the
// road), for routes from the taxi starts to the town's pick-up and drop-off points.
#include <benchmark/benchmark.h>

#include <glm/geometric.hpp>
#include <vector>

#include "content/city/city_layout.h"
#include "content/city/city_map.h"
#include "content/city_scene/city_nav.h"
#include "engine/nav/navigation.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/engine.h"
#include "game/drive/draw_map_path.h"

namespace ks {
namespace {

struct RouteTown {
  Engine engine;
  DrawMapPath* route = nullptr;
  LineRenderer* line = nullptr;
  std::vector<Vec3> starts;
  std::vector<GameObject*> targets;

  RouteTown() {
    Navigation& nav = InstallNavigation(engine);
    const CityMap map = ShippedCityMap();
    const CityLayout city = GenerateCity(map, map.seed);
    ok = BuildCityNavMesh(nav, city).ok;
    for (const Placement& p : city.taxiStarts) starts.push_back(p.position);
    for (const LevelRoot& level : city.levels)
      for (const auto* list : {&level.customers, &level.reachPoints})
        for (const Placement& p : *list) {
          GameObject& t = engine.CreateObject("Target");
          t.transform().SetPosition(p.position);
          targets.push_back(&t);
        }
    line = &engine.CreateObject("Route Line").AddComponent<LineRenderer>();
    GameObject& taxi = engine.CreateObject("Taxi");
    route = &taxi.AddComponent<DrawMapPath>();
    route->line = line;
    route->waitTime = 0.0f;  // every Update is a route query
  }
  bool ok = false;
};

void BM_RouteUpdate(benchmark::State& state) {
  RouteTown town;
  if (!town.ok || town.starts.empty() || town.targets.empty()) {
    state.SkipWithError("the town has no navigation mesh, taxi starts or targets");
    return;
  }
  constexpr float kReachedWithin = 8.0f;  // m: a kerbside point is at most a lane or two off the road
  size_t i = 0, routed = 0, queries = 0, corners = 0;
  // Moving the taxi and the target costs next to nothing beside the query, so it stays timed.
  for (auto _ : state) {
    town.route->transform().SetPosition(town.starts[i % town.starts.size()]);
    town.route->Target = town.targets[(i * 7) % town.targets.size()];
    ++i;
    town.route->Update();
    benchmark::DoNotOptimize(town.line->points.data());
    ++queries;
    const std::vector<Vec3>& path = town.route->path;
    if (!path.empty()) {
      corners += path.size();
      // Reaching the target's kerb shows the route found its way through the junctions.
      const Vec3 to = town.route->Target->transform().position();
      if (glm::length(Vec2(path.back().x - to.x, path.back().z - to.z)) < kReachedWithin) ++routed;
    }
  }
  state.counters["routed"] = queries ? static_cast<double>(routed) / static_cast<double>(queries) : 0.0;
  state.counters["corners"] = queries ? static_cast<double>(corners) / static_cast<double>(queries) : 0.0;
}
BENCHMARK(BM_RouteUpdate)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace ks
