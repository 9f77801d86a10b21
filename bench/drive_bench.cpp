// Drive budget: one headless frame of a career drive in the real town with a trip running — the
// passenger aboard, the meter and the route counting, traffic (30 cars) and people about — and
// the frame-time spread over many frames (median and 99th percentile, CPU milliseconds).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/play_services.h"
#include "content/scenes/scenes.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/preferences.h"
#include "engine/scene/engine.h"
#include "frame_times.h"
#include "game/drive/game_play_script.h"
#include "game/drive/player_trigger_handler.h"
#include "game/drive/spawn_handler.h"
#include "game/frontend/scene_names.h"
#include "game/progress/game_constants.h"
#include "game/progress/keys.h"
#include "packages/traffic/traffic_car.h"

namespace ks {
namespace {

struct TownDrive {
  std::filesystem::path dir;
  Engine engine{Engine::Options{11, true}};
  TownDrive() {
    std::string templ = (std::filesystem::temp_directory_path() / "kerbside-drive-bench-XXXXXX").string();
    dir = mkdtemp(templ.data());
    auto store = std::make_unique<PrefsStore>(engine.log());
    Preferences& prefs = engine.Install(std::make_unique<Preferences>(engine, std::move(store)));
    prefs.SetString(keys::PPAccepted, "Yes");
    prefs.SetInt(keys::Mode, 1);
    InstallPlayServices(engine, dir / "navmesh", /*headless=*/true);
    GameConstants::currentMode = 3;
    RegisterScenes(engine, {scenes::CityDay, nullptr});
    engine.scenes().LoadScene(0);
    Until([] { return GamePlayScript::_instance.get() && !GamePlayScript::_instance.get()->customersList.empty(); });
    // Stop beside the first waiting passenger and take them aboard.
    const Transform& stand = GamePlayScript::_instance.get()->customersList.front()->transform();
    GameObject& taxi = *SpawnHandler::Selected_Taxi.get();
    taxi.transform().SetPosition(Vec3(stand.position().x, 0.4f, stand.position().z) + stand.forward() * 2.6f);
    taxi.transform().SetRotation(Euler(0.0f, stand.eulerAngles().y + 90.0f, 0.0f));
    Until([] { return GamePlayScript::TotalDistanceFromFinalPoint.get() > 0; });
    GamePlayScript::_instance.get()->OK_ButtonPressedClientPanel();
    engine.RunFrames(600);  // the town fills with traffic around the taxi
  }
  ~TownDrive() {
    engine.Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  template <class F>
  void Until(F done) {
    for (int i = 0; i < 60 * 60 && !done(); ++i) engine.Step(1.0 / 60.0);
  }
};

void BM_DriveFrame(benchmark::State& state) {
  TownDrive town;
  std::vector<double> ms;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    town.engine.Step(1.0 / 60.0);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  bench::ReportFrameTimes(state, ms);
  state.counters["cars"] = static_cast<double>(town.engine.FindObjectsOfType<TrafficCar>().size());
  state.counters["people"] = static_cast<double>(town.engine.FindGameObjectsWithTag("People").size());
  state.counters["riding"] = PlayerTriggerHandler::pickCustomer ? 1.0 : 0.0;
}
BENCHMARK(BM_DriveFrame)->Unit(benchmark::kMicrosecond)->Iterations(1200)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace ks
