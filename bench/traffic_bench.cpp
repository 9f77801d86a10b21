// Traffic budget: 30 computer-driven cars on the shipped city with its junction lights cycling,
// one headless frame of the engine (their lane following, the physics step of their kinematic
// bodies and sensing volumes) per iteration; and building the network from the city.
#include <benchmark/benchmark.h>

#include <memory>

#include "content/city/city_layout.h"
#include "content/city_scene/traffic_from_city.h"
#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "packages/traffic/traffic_car.h"
#include "packages/traffic/traffic_system.h"

namespace ks {
namespace {

struct TrafficTown {
  Engine engine;
  TrafficSystem* system = nullptr;
  TrafficTown(int cars) {
    InstallPhysics(engine);
    const CityMap map = ShippedCityMap();
    system = &engine.CreateObject("TrafficData").AddComponent<TrafficSystem>();
    system->SetNetwork(TrafficFromCity(GenerateCity(map, map.seed)));
    const int lanes = static_cast<int>(system->network().lanes.size());
    for (int i = 0; i < cars; ++i) system->SpawnCar((i * 37) % lanes, 1.0f);
    engine.RunFrames(300);  // under way, spread out
  }
};

void BM_TrafficFrame(benchmark::State& state) {
  TrafficTown town(static_cast<int>(state.range(0)));
  for (auto _ : state) town.engine.Step(1.0 / 60.0);
  state.counters["cars"] = static_cast<double>(town.system->cars().size());
}
BENCHMARK(BM_TrafficFrame)->Arg(30)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Part of getting the city scene ready: lanes, links, their conflicts and yield points.
void BM_TrafficNetworkFromCity(benchmark::State& state) {
  const CityMap map = ShippedCityMap();
  const CityLayout city = GenerateCity(map, map.seed);
  size_t links = 0;
  for (auto _ : state) links = TrafficFromCity(city).links.size();
  state.counters["links"] = static_cast<double>(links);
}
BENCHMARK(BM_TrafficNetworkFromCity)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace ks
