// City budgets: from starting the first scene on a city to the first frame the taxi can be
// driven (navigation mesh from its cache, as every run after the first), and one headless frame
// of the idle town with its walkers and traffic (a free drive with no trip).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/play_services.h"
#include "content/scenes/scenes.h"
#include "engine/platform/preferences.h"
#include "engine/scene/engine.h"
#include "frame_times.h"
#include "game/drive/spawn_handler.h"
#include "game/frontend/scene_names.h"
#include "game/progress/game_constants.h"
#include "game/progress/keys.h"
#include "packages/traffic/traffic_car.h"
#include "packages/vehicle/vehicle_controller.h"

namespace ks {
namespace {

std::filesystem::path BenchDir() {
  static const std::filesystem::path dir = [] {
    std::string templ = (std::filesystem::temp_directory_path() / "kerbside-city-bench-XXXXXX").string();
    return std::filesystem::path(mkdtemp(templ.data()));
  }();
  return dir;
}

// A free drive on the day city; Step until the taxi stands ready or `frames` pass.
struct CityRun {
  Engine engine{Engine::Options{3, true}};
  CityRun() {
    engine.Install(std::make_unique<Preferences>(engine, std::make_unique<PrefsStore>(engine.log())))
        .SetString(keys::PPAccepted, "Yes");
    InstallPlayServices(engine, BenchDir() / "navmesh", /*headless=*/true);
    GameConstants::currentMode = 1;
    RegisterScenes(engine, {scenes::CityDay, nullptr});
    engine.scenes().LoadScene(0);
  }
  ~CityRun() { engine.Shutdown(); }
  bool Drivable() const {
    const GameObject* taxi = SpawnHandler::Selected_Taxi.get().get();
    const auto* controller = taxi ? taxi->GetComponent<vehicle::VehicleController>() : nullptr;
    return controller && controller->enabled() && taxi->activeInHierarchy();
  }
  int StepUntilDrivable(int frames) {
    int n = 0;
    for (; n < frames && !Drivable(); ++n) engine.Step(1.0 / 60.0);
    return n;
  }
};

void BM_CityReadyToDrive(benchmark::State& state) {
  {
    CityRun warm;
    warm.StepUntilDrivable(600);
  }  // builds and caches the navigation mesh once
  int frames = 0;
  for (auto _ : state) {
    auto run = std::make_unique<CityRun>();
    frames = run->StepUntilDrivable(600);
    state.PauseTiming();
    run.reset();  // tearing the town down is not part of getting it ready
    state.ResumeTiming();
  }
  state.counters["frames"] = frames;
}

void BM_IdleCityFrame(benchmark::State& state) {
  CityRun run;
  run.StepUntilDrivable(600);
  for (int i = 0; i < 600; ++i) run.engine.Step(1.0 / 60.0);  // the town fills with people and cars
  std::vector<double> ms;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    run.engine.Step(1.0 / 60.0);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  bench::ReportFrameTimes(state, ms);
  state.counters["cars"] = static_cast<double>(run.engine.FindObjectsOfType<TrafficCar>().size());
  state.counters["people"] = static_cast<double>(run.engine.FindGameObjectsWithTag("People").size());
}

BENCHMARK(BM_CityReadyToDrive)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_IdleCityFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1200)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace ks
