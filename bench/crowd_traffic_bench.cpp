// Crowd and traffic budget: the whole town with 60 walkers spread over its pavements (on their
// way between destinations, crossing at the zebras and waiting there for their green; either all
// within 80 m of the player, as the spawner keeps them, or spread over the town) and 30
// computer-driven cars with the junction lights and the stand-alone heads running, around a
// player standing at the first taxi start. The engine runs only the crowd and the traffic (no
// physics, no rendering, walkers without their animated models), so one headless frame is the
// crowd tick, the walkers' minds, the cars' driving and the lights. Median and 99th percentile
// in CPU milliseconds over many frames.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "content/city/city_layout.h"
#include "content/city_scene/city_nav.h"
#include "content/city_scene/crossing_lights.h"
#include "content/city_scene/crossing_watch.h"
#include "content/city_scene/traffic_from_city.h"
#include "content/city_scene/traffic_lights.h"
#include "content/scenes/city_scenes.h"
#include "engine/nav/navigation.h"
#include "engine/scene/engine.h"
#include "frame_times.h"
#include "packages/pedestrians/destroy_game_object.h"
#include "packages/pedestrians/pedestrian_movement.h"
#include "packages/pedestrians/pedestrians.h"
#include "packages/pedestrians/walker.h"
#include "packages/traffic/traffic_car.h"
#include "packages/traffic/traffic_system.h"

namespace ks {
namespace {

std::filesystem::path BenchDir() {
  static const std::filesystem::path dir = [] {
    std::string templ = (std::filesystem::temp_directory_path() / "kerbside-crowd-bench-XXXXXX").string();
    return std::filesystem::path(mkdtemp(templ.data()));
  }();
  return dir;
}

struct LivingTown {
  Engine engine{Engine::Options{5, true}};
  Navigation* nav = nullptr;
  LivingTown(int walkers, int cars, float around) {
    const CityLayout& city = TownLayout();
    nav = &InstallNavigation(engine, BenchDir());
    BuildCityNavMesh(*nav, city);
    Pedestrians& people = InstallPedestrians(engine);

    GameObject& player = engine.CreateObject("Player");
    player.tag = "Player";
    player.transform().SetPosition(city.taxiStarts.front().position);
    TrafficSystem::player = &player;
    people.player = &player;
    nav->SetFocus(&player);

    GameObject& root = engine.CreateObject("TrafficData");
    TrafficSystem& traffic = root.AddComponent<TrafficSystem>();
    traffic.SetNetwork(TrafficFromCity(city));
    traffic.IsCrossingOccupied = WatchCrossings(engine, city);
    GameObject& signals = engine.CreateObject("Signals", &root);
    BuildTrafficLights(traffic, city, signals);
    BuildSignalHeads(traffic, city, signals);
    people.mayCross = CrossingLights(traffic, city);
    const int lanes = static_cast<int>(traffic.network().lanes.size());
    for (int i = 0; i < cars; ++i) traffic.SpawnCar((i * 37) % lanes, 1.0f);

    // Pavements of the whole town, or only those within `around` metres of the player.
    std::vector<Vec3> spots;
    for (const Pavement& p : city.pavements) {
      const Vec3 centre = (p.area[0] + p.area[1] + p.area[2] + p.area[3]) * 0.25f;
      if (around <= 0.0f || glm::length(centre - player.transform().position()) < around) spots.push_back(centre);
    }
    for (int i = 0; i < walkers && !spots.empty(); ++i) {
      GameObject& w = engine.CreateObject("Walker");
      w.transform().SetPosition(spots[static_cast<size_t>(i * 53) % spots.size()]);
      AddWalkerParts(w, WalkerOptions{});
      w.GetComponent<DestroyGameObject>()->clearDistance = 1e6f;  // the whole town stays peopled
    }
    engine.RunFrames(600);  // everyone under way
  }
  ~LivingTown() {
    TrafficSystem::player = Ref<GameObject>();
    engine.Shutdown();
  }
};

void BM_CrowdAndTrafficFrame(benchmark::State& state) {
  // As the spawner keeps them (all within 80 m of the player), or spread over the whole town.
  LivingTown town(60, 30, state.range(0) ? 80.0f : 0.0f);
  std::vector<double> ms;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    town.engine.Step(1.0 / 60.0);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  bench::ReportFrameTimes(state, ms);
  state.counters["cars"] = static_cast<double>(town.engine.FindObjectsOfType<TrafficCar>().size());
  int walking = 0, waiting = 0;
  for (const PedestrianMovement* p : town.engine.FindObjectsOfType<PedestrianMovement>()) {
    walking += p->mood() == PedestrianMovement::Mood::Walking ? 1 : 0;
    waiting += p->mood() == PedestrianMovement::Mood::Waiting ? 1 : 0;
  }
  state.counters["walking"] = walking;
  state.counters["waiting"] = waiting;
  state.counters["agents"] = town.nav->agentCount();
  state.counters["near"] = town.nav->nearAgentCount();
}
BENCHMARK(BM_CrowdAndTrafficFrame)
    ->ArgName("round_player")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1800)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace ks
