// Reading and writing one vehicle record in memory, the work behind every garage commit and
// every vehicle shown. The budget is 5 µs each; read the medians.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "packages/records/player_data_codec.h"

namespace {

ks::PlayerData Sample() {
  ks::PlayerData record("Vehicle7.dat", 0.8f, 0.15f, 0.1f, 1.0f, 1.0f, 0.333f);
  record.currentRim = 3;
  record.currentTires = 2;
  return record;
}

void BM_DecodePlayerData(benchmark::State& state) {
  const std::optional<std::string> bytes = ks::EncodePlayerData(Sample());
  if (!bytes || !ks::DecodePlayerData(*bytes).record) {
    state.SkipWithError("the sample record does not round-trip");
    return;
  }
  for (auto _ : state) {
    ks::PlayerDataRead read = ks::DecodePlayerData(*bytes);
    benchmark::DoNotOptimize(read);
  }
}

void BM_EncodePlayerData(benchmark::State& state) {
  const ks::PlayerData record = Sample();
  for (auto _ : state) {
    std::optional<std::string> bytes = ks::EncodePlayerData(record);
    benchmark::DoNotOptimize(bytes);
  }
}

BENCHMARK(BM_DecodePlayerData)->Unit(benchmark::kNanosecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(BM_EncodePlayerData)->Unit(benchmark::kNanosecond)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace
