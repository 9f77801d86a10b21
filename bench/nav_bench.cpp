// Navigation budgets on an 8×8-block city about 600 m across: mesh build, cache load, a path
// query across the city, and crowd ticks of 60 walkers (all near the player, and with the far
// ones throttled).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "../tests/engine/nav/test_city.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/navigation.h"
#include "engine/scene/engine.h"

namespace ks {
namespace {

test::TestCity BigCity() {
  test::TestCity c;
  c.blocks = 8;
  c.building = 55.0f;
  c.pavement = 4.0f;
  c.road = 12.0f;  // pitch 75 m: 612 m across
  return c;
}

NavMeshBuildInput Input(int tileSize) {
  NavMeshBuildInput in = BigCity().Input();
  in.settings.tileSize = tileSize;
  return in;
}

const std::shared_ptr<NavMesh>& CityMesh() {
  static Log log;
  static std::shared_ptr<NavMesh> mesh = NavMesh::Build(Input(0), log);
  return mesh;
}

void BM_NavBuild(benchmark::State& state) {
  const NavMeshBuildInput in = Input(static_cast<int>(state.range(0)));
  Log log;
  int polys = 0;
  for (auto _ : state) {
    auto mesh = NavMesh::Build(in, log);
    polys = mesh ? mesh->polygonCount() : -1;
  }
  state.counters["polygons"] = polys;
}
// 0 = one tile for the whole city; 256 cells = 77 m tiles.
BENCHMARK(BM_NavBuild)
    ->Arg(0)
    ->Arg(256)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_NavCacheLoad(benchmark::State& state) {
  const NavMeshBuildInput in = Input(0);
  const auto dir = std::filesystem::temp_directory_path() / ("kerbside-nav-bench-" + std::to_string(getpid()));
  Log log;
  NavMesh::BuildOrLoad(in, dir, log);
  bool cached = true;
  for (auto _ : state) cached = cached && NavMesh::BuildOrLoad(in, dir, log)->loadedFromCache();
  std::filesystem::remove_all(dir);
  if (!cached) state.SkipWithError("the cache was not used");
}
BENCHMARK(BM_NavCacheLoad)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PathAcrossCity(benchmark::State& state) {
  Engine engine;
  Navigation& nav = InstallNavigation(engine);
  nav.SetMesh(CityMesh());
  const test::TestCity c = BigCity();
  const int mask = static_cast<int>(state.range(0));
  // Corner to corner: pavements for walkers, the outer roads for cars.
  const Vec3 from = mask == 1 ? Vec3(c.BlockStart(0) + 2, c.kerb, c.BlockStart(0) + 10) : Vec3(c.RoadMiddle(-1), 0, 20);
  const Vec3 to = mask == 1 ? Vec3(c.BlockStart(7) + c.pitch() - c.road - 2, c.kerb, c.BlockStart(7) + 40)
                            : Vec3(c.RoadMiddle(7), 0, c.size() - 20);
  NavPath path;
  for (auto _ : state) {
    nav.CalculatePath(from, to, mask, path);
    benchmark::DoNotOptimize(path.corners.data());
  }
  if (path.status != NavPathStatus::Complete) state.SkipWithError("no complete path");
  state.counters["corners"] = static_cast<double>(path.corners.size());
}
BENCHMARK(BM_PathAcrossCity)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// 60 walkers spread over the city, each walking to the far side; the player stands at one corner.
void BM_CrowdTick60(benchmark::State& state) {
  Engine engine;
  Navigation& nav = InstallNavigation(engine);
  nav.SetMesh(CityMesh());
  const bool throttled = state.range(0) != 0;
  nav.nearRadius = throttled ? 80.0f : 1e6f;
  nav.farUpdateInterval = 4;
  nav.SetFocusPoint(Vec3(40, 0, 40));
  const test::TestCity c = BigCity();
  for (int i = 0; i < 60; ++i) {
    const int bx = i % 8, bz = (i / 8) % 8;
    GameObject& o = engine.CreateObject("walker");
    o.transform().SetPosition(Vec3(c.BlockStart(bx) + 2, c.kerb, c.BlockStart(bz) + 8 + (i % 3) * 10));
    auto& a = o.AddComponent<NavMeshAgent>();
    a.areaMask = 1;
    a.speed = 1.4f;
    a.SetDestination(Vec3(c.BlockStart(7 - bx) + 2, c.kerb, c.BlockStart(7 - bz) + 30));
  }
  engine.RunFrames(30);  // everyone joins and has a path
  for (auto _ : state) nav.Tick(1.0f / 60.0f);
  state.counters["near"] = nav.nearAgentCount();
  state.counters["agents"] = nav.agentCount();
}
BENCHMARK(BM_CrowdTick60)
    ->ArgName("throttled")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1200)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace ks
