// Menu start budget (≤ 0.5 s): from a new engine — services, scenes, the first scene — until the
// main panel first takes a press (Play shown, pressable, with the focus), for a returning player
// (policy accepted, today's prize claimed); headless with fixed 1/60 s frames, and in a window
// (under Xvfb: llvmpipe). Then the menu's frame in a 1280×720 window (≥ 60 fps): median and 99th
// percentile in ms. Without a display the windowed rows are skipped.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/play_services.h"
#include "content/scenes/menu_handles.h"
#include "content/scenes/scenes.h"
#include "engine/platform/preferences.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/scene/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "frame_times.h"
#include "game/frontend/main_menu.h"
#include "game/progress/keys.h"
#include "packages/dailyrewards/daily_rewards.h"
#include "packages/dailyrewards/reward_calendar.h"

namespace ks {
namespace {

Window* SharedWindow() {
  static std::unique_ptr<Window> window = [] {
    WindowOptions o;
    o.width = 1280;
    o.height = 720;
    o.vsync = false;
    std::string why;
    return Window::Open(o, &why);
  }();
  return window.get();
}

using Clock = std::chrono::steady_clock;

struct MenuStart {
  std::filesystem::path dir;
  std::unique_ptr<Engine> engine;
  Window* window = nullptr;

  explicit MenuStart(Window* w) : window(w) {
    std::string templ = (std::filesystem::temp_directory_path() / "kerbside-menu-bench-XXXXXX").string();
    dir = mkdtemp(templ.data());
  }
  ~MenuStart() {
    Stop();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  void Stop() {
    if (!engine) return;
    if (window) engine->Get<Renderer>()->ReleaseWindow();
    engine->Shutdown();
    engine.reset();
  }
  // Starts the game; returns the seconds until the main panel takes a press (negative: never).
  double Start() {
    const Clock::time_point t0 = Clock::now();
    engine = std::make_unique<Engine>(Engine::Options{3, window == nullptr});
    auto store = std::make_unique<PrefsStore>(engine->log());
    store->Open(dir / "prefs.db");
    Preferences& prefs = engine->Install(std::make_unique<Preferences>(*engine, std::move(store)));
    prefs.SetString(keys::PPAccepted, "Yes");
    prefs.SetString(dailyrewards::keys::LastRewardTime, dailyrewards::FormatIsoUtc(std::chrono::system_clock::now()));
    prefs.SetInt(dailyrewards::keys::LastReward, 1);
    // Sound and input without devices; only the renderer gets the window.
    InstallPlayServices(*engine, dir, /*headless=*/true);
    if (window) engine->Get<Renderer>()->AttachWindow(window);
    RegisterScenes(*engine, {"", nullptr});
    engine->scenes().LoadScene(0);
    for (int frame = 0; frame < 600; ++frame) {
      Step();
      if (Ready()) return std::chrono::duration<double>(Clock::now() - t0).count();
    }
    return -1.0;
  }
  void Step() {
    engine->Step(1.0 / 60.0);
    if (window) window->Swap();
  }
  bool Ready() const {
    const MainMenu* menu = MainMenu::instance;
    const MenuHandles* handles = menu ? menu->gameObject().GetComponent<MenuHandles>() : nullptr;
    const UiSystem* ui = engine->Get<UiSystem>();
    if (!handles || !ui) return false;
    const Button* play = handles->ui.play.get();
    return play && play->IsInteractable() && ui->focused() == play;
  }
};

void RunStart(benchmark::State& state, bool windowed) {
  Window* window = windowed ? SharedWindow() : nullptr;
  if (windowed && !window) {
    state.SkipWithError("no display (run under xvfb-run)");
    return;
  }
  for (auto _ : state) {
    MenuStart run(window);
    const double seconds = run.Start();
    state.PauseTiming();
    run.Stop();
    state.ResumeTiming();
    if (seconds < 0.0) {
      state.SkipWithError("the main panel never took a press");
      return;
    }
    state.SetIterationTime(seconds);
  }
}

void BM_MenuStartHeadless(benchmark::State& state) { RunStart(state, false); }
void BM_MenuStartWindowed(benchmark::State& state) { RunStart(state, true); }

void BM_MenuFrameWindowed(benchmark::State& state) {
  Window* window = SharedWindow();
  if (!window) {
    state.SkipWithError("no display (run under xvfb-run)");
    return;
  }
  MenuStart run(window);
  if (run.Start() < 0.0) {
    state.SkipWithError("the main panel never took a press");
    return;
  }
  for (int i = 0; i < 30; ++i) run.Step();  // warm: glyphs, shadow map, the first frames' work
  std::vector<double> ms;
  for (auto _ : state) {
    const Clock::time_point t0 = Clock::now();
    run.Step();
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  bench::ReportFrameTimes(state, ms);
}

BENCHMARK(BM_MenuStartHeadless)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_MenuStartWindowed)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(2)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_MenuFrameWindowed)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace ks
