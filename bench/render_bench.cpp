// Frame cost of the renderer: 5 000 static instanced boxes with the sun's shadows, 60 UI quads
// from a stand-in canvas, 1280×720, vsync off, at each quality level. Needs a display: run it
// under `xvfb-run -a -s "-screen 0 1280x720x24"` (llvmpipe). Each iteration is one whole frame
// (engine step, render, finish, swap); `median_ms` is the median of those frames. The boxes are
// instanced (the default) and, for comparison, merged into static batches.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "content/testbed/testbed.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/scene/engine.h"
#include "engine/ui/ui_draw_list.h"

namespace ks {
namespace {

class SixtyQuads : public Service, public UiDrawSource {
 public:
  SixtyQuads() {
    auto icon = std::make_shared<UiImage>();
    icon->id = 1;
    icon->width = icon->height = 32;
    for (int i = 0; i < 32 * 32; ++i) icon->rgba.insert(icon->rgba.end(), {255, uint8_t(i * 7), uint8_t(i), 200});
    for (int i = 0; i < 60; ++i) {
      const float x = 20.0f + (i % 10) * 124.0f, y = 20.0f + (i / 10) * 110.0f;
      const uint32_t base = static_cast<uint32_t>(list_.vertices.size());
      const Vec4 c(0.2f + 0.01f * i, 0.5f, 0.9f, 0.8f);
      list_.vertices.push_back({{x, y}, {0, 0}, c});
      list_.vertices.push_back({{x + 110, y}, {1, 0}, c});
      list_.vertices.push_back({{x + 110, y + 60}, {1, 1}, c});
      list_.vertices.push_back({{x, y + 60}, {0, 1}, c});
      const uint32_t first = static_cast<uint32_t>(list_.indices.size());
      list_.indices.insert(list_.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
      // Every other element is an icon, the rest plain panels, as a menu would have.
      UiBatch batch;
      batch.image = i % 2 ? icon : nullptr;
      batch.firstIndex = first;
      batch.indexCount = 6;
      list_.batches.push_back(std::move(batch));
    }
  }
  void CollectUiDrawLists(int, int, std::vector<const UiDrawList*>& out) override { out.push_back(&list_); }

 private:
  UiDrawList list_;
};

struct Scene {
  std::unique_ptr<Window> window;
  std::unique_ptr<Engine> engine;
  Renderer* renderer = nullptr;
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
    s.renderer = &InstallRenderer(*s.engine, s.window.get());
    s.engine->Install(std::make_unique<SixtyQuads>());
    TestbedOptions t;
    t.houses = t.trees = t.cars = t.lamps = 0;
    t.extraBoxes = 5000;
    t.minimap = false;
    t.routeLine = false;
    BuildRenderTestbed(*s.engine, t);
    return s;
  }();
  return s;
}

void BM_RenderFrame(benchmark::State& state) {
  Scene& s = Shared();
  if (!s.window) {
    state.SkipWithError(("no window: " + s.error).c_str());
    return;
  }
  s.renderer->quality().SetQualityLevel(static_cast<int>(state.range(0)));
  s.renderer->staticBatching = state.range(1) != 0;
  for (int i = 0; i < 3; ++i) {  // uploads and buffer sizes settle
    s.engine->Step(1.0 / 60.0);
    glFinish();
    s.window->Swap();
  }
  std::vector<double> frames;
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    const auto start = Clock::now();
    s.engine->Step(1.0 / 60.0);
    glFinish();
    s.window->Swap();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds);
    frames.push_back(seconds);
  }
  std::sort(frames.begin(), frames.end());
  state.counters["median_ms"] = frames.empty() ? 0.0 : frames[frames.size() / 2] * 1000.0;
  state.counters["instances"] = s.renderer->stats().instances;
  state.counters["shadow_casters"] = s.renderer->stats().shadowCasters;
  state.counters["draw_calls"] = s.renderer->stats().drawCalls;
  state.SetLabel(std::string(QualitySettings::LevelName(static_cast<int>(state.range(0)))) +
                 (state.range(1) ? ", static batches" : ", instanced"));
}
// Arguments: quality level; every box its own instance (0, the default) or static batches (1).
BENCHMARK(BM_RenderFrame)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {0}})
    ->ArgsProduct({{0, 1, 5}, {1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace ks
