// Autopilot budget: a headless career drive played by the autopilot in the real town, as
// `kerbside --headless --autopilot` runs it (fixed 1/60 s frames, the autopilot between them),
// and a mission and a driving test played to their end as `--mode mission:N|test:N` runs them.
// Reports game seconds simulated per wall second once the taxi is in play (`game_s_per_wall_s`)
// and over the whole run with the town's loading (`with_load_game_s_per_wall_s`), and the CPU
// time of a frame (autopilot and engine step together): median and 99th percentile.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/autopilot/autopilot.h"
#include "app/drive_start.h"
#include "app/play_services.h"
#include "content/scenes/scenes.h"
#include "engine/nav/navigation.h"
#include "engine/platform/preferences.h"
#include "engine/scene/engine.h"
#include "frame_times.h"
#include "game/drive/spawn_handler.h"
#include "game/frontend/scene_names.h"
#include "game/progress/game_constants.h"
#include "game/progress/keys.h"

namespace ks {
namespace {

double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// A career drive, or the mission or test `level` (opened for the run, as the menus would start it).
struct TownRun {
  std::filesystem::path dir;
  Engine engine{Engine::Options{7, true}};
  explicit TownRun(std::optional<DriveChoice> level = std::nullopt) {
    std::string templ = (std::filesystem::temp_directory_path() / "kerbside-autopilot-bench-XXXXXX").string();
    dir = mkdtemp(templ.data());
    auto store = std::make_unique<PrefsStore>(engine.log());
    Preferences& prefs = engine.Install(std::make_unique<Preferences>(engine, std::move(store)));
    prefs.SetString(keys::PPAccepted, "Yes");
    prefs.SetInt(keys::Mode, 1);
    prefs.SetInt(keys::UnlockedCareerMode, 1);
    InstallPlayServices(engine, dir / "navmesh", /*headless=*/true);
    engine.Get<Navigation>()->SetBakedDir(KERBSIDE_BAKED_NAVMESH_DIR);
    GameConstants::currentMode = 3;
    if (level) {
      const bool mission = level->mode == DriveChoice::Mode::Mission;
      prefs.SetInt(mission ? keys::UnlockedMissionMode : keys::UnlockedDrivingTestMode, 1);
      prefs.SetInt(mission ? keys::UnlockedMission : keys::UnlockedDrivingTest, level->level);
      RunOptions run;
      run.drive = level;
      run.scene = scenes::CityDay;
      if (auto why = ApplyDriveChoice(run, prefs)) throw std::logic_error("level refused: " + *why);
    }
    RegisterScenes(engine, {scenes::CityDay, nullptr});
    engine.scenes().LoadScene(0);
  }
  ~TownRun() {
    engine.Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

bool TaxiInPlay() {
  const GameObject* taxi = SpawnHandler::Selected_Taxi.get().get();
  return taxi && taxi->activeInHierarchy();
}

// Plays a career trip, or `level` to its end, until the autopilot is done or 600 s of game time pass.
void PlayAndCount(benchmark::State& state, std::optional<DriveChoice> level) {
  for (auto _ : state) {
    state.PauseTiming();
    auto drive = std::make_unique<TownRun>(level);
    autopilot::Autopilot::Options options;
    options.trips = 1;
    autopilot::Autopilot pilot(drive->engine, options);
    state.ResumeTiming();
    std::vector<double> ms;
    ms.reserve(60 * 600);
    using Clock = std::chrono::steady_clock;
    const double gameStart = drive->engine.time().time;
    const auto wallStart = Clock::now();
    // Where the drive begins: the first frame with the spawned taxi in play.
    std::optional<std::pair<double, Clock::time_point>> driveStart;
    while (!pilot.finished() && drive->engine.time().time - gameStart < 600.0) {
      if (!driveStart && TaxiInPlay()) driveStart.emplace(drive->engine.time().time, Clock::now());
      const double before = CpuMs();
      pilot.Tick();
      drive->engine.Step(1.0 / 60.0);
      ms.push_back(CpuMs() - before);
    }
    const auto wallEnd = Clock::now();
    const double gameEnd = drive->engine.time().time;
    state.PauseTiming();
    const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    state.counters["with_load_game_s_per_wall_s"] = (gameEnd - gameStart) / seconds(wallEnd - wallStart);
    if (driveStart)
      state.counters["game_s_per_wall_s"] = (gameEnd - driveStart->first) / seconds(wallEnd - driveStart->second);
    if (level) {
      state.counters["level_game_s"] = gameEnd - (driveStart ? driveStart->first : gameStart);
      state.counters["passed"] = pilot.finished() && pilot.failure().empty() ? 1.0 : 0.0;
    } else {
      state.counters["trip_game_s"] = pilot.tripsCompleted() > 0 ? pilot.tripSeconds().front() : -1.0;
    }
    bench::ReportFrameTimes(state, ms);
    drive.reset();
    state.ResumeTiming();
  }
}

void BM_AutopilotTrip(benchmark::State& state) { PlayAndCount(state, std::nullopt); }
BENCHMARK(BM_AutopilotTrip)->Unit(benchmark::kMillisecond)->Iterations(1);

// The level row: the last mission (four passengers) and the last driving test (three checkpoints).
void BM_AutopilotLevel(benchmark::State& state) {
  const bool mission = state.range(0) == 0;
  state.SetLabel(mission ? "mission:5" : "test:3");
  PlayAndCount(state, DriveChoice{mission ? DriveChoice::Mode::Mission : DriveChoice::Mode::Test, mission ? 5 : 3});
}
BENCHMARK(BM_AutopilotLevel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace ks
