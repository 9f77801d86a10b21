// Windowed drive budget: whole frames of a career drive in the real town (a trip running, the
// autopilot at the wheel, traffic and people about, the HUD on top) drawn into a 1280×720
// window, vsync off, at a quality level, with the dynamic render scale on or the scene fixed at
// the window's size. Needs a display: run it under
// `xvfb-run -a -s "-screen 0 1280x720x24"` (llvmpipe); without one it reports an error.
// Each run starts a fresh town with the same seed, so every level sees the same drive. A frame is
// the engine step (the Render phase hands the GL its commands), glFinish (the rasterizer's
// threads finish them) and the swap; `median_ms` is the median over the frames, `cpu_ms` the
// step alone and `gpu_wait_ms` what glFinish waited; `work_ms` is the processor time of all the
// process's threads (ours and the rasterizer's) per frame, which a busy machine disturbs much
// less than the wall clock, so compare changes by it; `main_ms` is the processor time of the
// game's own thread in the step (the game, and the rasterizer's vertex work, which stays on the
// calling thread and does not shrink with the render scale); `render_scale` is the median share
// of the window's size the scene was drawn at (1 when fixed).
// With KS_TOWN_FRAME_SHOTS set to a folder, the last frame of each level is saved there as
// town_q<level>.png, to compare how the town looks.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/autopilot/autopilot.h"
#include "app/play_services.h"
#include "content/scenes/scenes.h"
#include "engine/platform/preferences.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/scene/engine.h"
#include "game/frontend/scene_names.h"
#include "game/progress/game_constants.h"
#include "game/progress/keys.h"

namespace ks {
namespace {

Window* SharedWindow(std::string* error) {
  static std::string why;
  static std::unique_ptr<Window> window = [] {
    WindowOptions o;
    o.vsync = false;
    return Window::Open(o, &why);
  }();
  *error = why;
  return window.get();
}

struct WindowedTown {
  std::filesystem::path dir;
  Engine engine{Engine::Options{11, false}};
  Renderer* renderer = nullptr;
  std::unique_ptr<autopilot::Autopilot> pilot;

  explicit WindowedTown(Window& window) {
    std::string templ = (std::filesystem::temp_directory_path() / "kerbside-town-frame-XXXXXX").string();
    dir = mkdtemp(templ.data());
    auto store = std::make_unique<PrefsStore>(engine.log());
    Preferences& prefs = engine.Install(std::make_unique<Preferences>(engine, std::move(store)));
    prefs.SetString(keys::PPAccepted, "Yes");
    prefs.SetInt(keys::Mode, 1);
    // Sound and input without devices; only the renderer gets the window.
    InstallPlayServices(engine, dir / "navmesh", /*headless=*/true);
    renderer = engine.Get<Renderer>();
    renderer->AttachWindow(&window);
    GameConstants::currentMode = 3;
    RegisterScenes(engine, {scenes::CityDay, nullptr});
    engine.scenes().LoadScene(0);
    pilot = std::make_unique<autopilot::Autopilot>(engine, autopilot::Autopilot::Options{});
  }
  ~WindowedTown() {
    pilot.reset();
    renderer->ReleaseWindow();
    engine.Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  void Frame(Window& window) {
    pilot->Tick();
    engine.Step(1.0 / 60.0);
    glFinish();
    window.Swap();
  }
};

double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1.0e6;
}

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1.0e6;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void BM_WindowedTownFrame(benchmark::State& state) {
  std::string error;
  Window* window = SharedWindow(&error);
  if (!window) {
    state.SkipWithError(("no window: " + error).c_str());
    return;
  }
  const int level = static_cast<int>(state.range(0));
  const bool dynamic = state.range(1) != 0;
  const bool late = state.range(2) != 0;
  WindowedTown town(*window);
  // The drive starts, the first passenger boards and the town fills with traffic; drawn at the
  // cheapest level, so the wait is short, then at the level measured until its buffers settle.
  town.renderer->quality().SetQualityLevel(0);
  for (int i = 0; i < 900; ++i) town.Frame(*window);
  town.renderer->quality().SetQualityLevel(level);
  town.renderer->dynamicRenderScale = dynamic;
  // Long enough for the render scale to walk from 1 to its floor.
  for (int i = 0; i < 60; ++i) town.Frame(*window);
  town.renderer->presentLate = late;
  town.renderer->shadowsAhead = late;

  using Clock = std::chrono::steady_clock;
  std::vector<double> frames, cpu, wait, scales, work, main;
  for (auto _ : state) {
    scales.push_back(town.renderer->renderScale());
    const double workStart = ProcessCpuMs();
    const double mainStart = ThreadCpuMs();
    const auto start = Clock::now();
    town.pilot->Tick();
    town.engine.Step(1.0 / 60.0);
    const auto stepped = Clock::now();
    main.push_back(ThreadCpuMs() - mainStart);
    // Presenting late, the next step's Render swaps what this one drew.
    if (!late) glFinish();
    const auto finished = Clock::now();
    if (!late) window->Swap();
    const auto end = Clock::now();
    work.push_back(ProcessCpuMs() - workStart);
    const double seconds = std::chrono::duration<double>(end - start).count();
    state.SetIterationTime(seconds);
    frames.push_back(seconds * 1000.0);
    cpu.push_back(std::chrono::duration<double, std::milli>(stepped - start).count());
    wait.push_back(std::chrono::duration<double, std::milli>(finished - stepped).count());
  }
  if (late) {
    town.renderer->presentLate = false;
    town.renderer->shadowsAhead = false;
    town.renderer->PresentPending();
  }
  if (const char* shots = getenv("KS_TOWN_FRAME_SHOTS")) {
    town.engine.Step(1.0 / 60.0);
    const std::string name = "town_q" + std::to_string(level) + (dynamic ? "_dynamic" : "") + ".png";
    window->SaveScreenshot((std::filesystem::path(shots) / name).string(), &error);
    window->Swap();
  }
  const Renderer::FrameStats& stats = town.renderer->stats();
  state.counters["median_ms"] = Median(frames);
  state.counters["cpu_ms"] = Median(cpu);
  state.counters["gpu_wait_ms"] = Median(wait);
  state.counters["render_scale"] = Median(scales);
  state.counters["work_ms"] = Median(work);
  state.counters["main_ms"] = Median(main);
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["instances"] = stats.instances;
  state.counters["shadow_casters"] = stats.shadowCasters;
  state.counters["triangles"] = static_cast<double>(stats.triangles);
  state.SetLabel(std::string(QualitySettings::LevelName(level)) + (dynamic ? ", dynamic scale" : ", full size") +
                 (late ? ", late present" : ""));
}
// Arguments: the quality level (4 is what the menus' default choice gives), whether the render
// scale follows the frame time, as in play, and whether the frame is presented late, as the
// desktop loop does in play (the next step's Render swaps it, no glFinish: the game's update and
// the next frame's vertex work run while the rasterizer's threads fill the pixels; `gpu_wait_ms`
// is then 0). The first row is the game as played at the default level: the 60 fps budget.
BENCHMARK(BM_WindowedTownFrame)
    ->ArgNames({"level", "dynamic", "late"})
    ->Args({4, 1, 1})
    ->Args({4, 1, 0})
    ->Args({4, 0, 0})
    ->Args({3, 1, 0})
    ->Args({3, 0, 0})
    ->Args({0, 1, 0})
    ->Args({0, 0, 0})
    ->Iterations(600)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ks
