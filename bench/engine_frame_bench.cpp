// One engine frame with many objects, each with one Update.
#include <benchmark/benchmark.h>

#include "engine/scene/engine.h"

namespace ks {
namespace {

class Spinner : public Component {
 public:
  void Update() override { angle += engine().time().deltaTime * 90.0f; }
  float angle = 0.0f;
};

void BM_FrameWithObjects(benchmark::State& state) {
  Engine engine;
  for (int i = 0; i < state.range(0); ++i) engine.CreateObject("spinner").AddComponent<Spinner>();
  engine.Step(1.0 / 60);  // wakes and starts everything
  for (auto _ : state) engine.Step(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithObjects)->Arg(10000)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace ks
