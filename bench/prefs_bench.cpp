// A busy save point: 10 000 preference writes (distinct keys, mixed types) and the one Save()
// that commits them. The budget is well under 20 ms; read the median.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/prefs_store.h"

namespace {

constexpr int kWrites = 10000;

class BenchDir {
 public:
  BenchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kerbside-prefs-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    path_ = pattern;
  }
  ~BenchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// range(0): 0 = every key already in the file (a save point in a running game), 1 = an empty
// file (the first save after a reset).
void BM_PrefsWritesAndSave(benchmark::State& state) {
  const bool intoEmptyFile = state.range(0) == 1;
  BenchDir dir;
  ks::Log log;
  ks::PrefsStore store(log);
  if (!store.Open(dir.path() / ks::kPrefsFileName)) {
    state.SkipWithError("cannot open the store");
    return;
  }
  std::vector<std::string> keys;
  for (int i = 0; i < kWrites; ++i) keys.push_back("Key" + std::to_string(i));

  int round = 0;
  for (auto _ : state) {
    if (intoEmptyFile) {
      state.PauseTiming();
      store.DeleteAll();
      store.Save();
      state.ResumeTiming();
    }
    ++round;
    const std::string text = "value " + std::to_string(round);
    for (int i = 0; i < kWrites; ++i) {
      switch (i % 3) {
        case 0:
          store.SetInt(keys[i], round + i);
          break;
        case 1:
          store.SetFloat(keys[i], 0.5f * static_cast<float>(round) + static_cast<float>(i));
          break;
        default:
          store.SetString(keys[i], text);
          break;
      }
    }
    if (!store.Save()) {
      state.SkipWithError("save failed");
      return;
    }
  }
  state.SetItemsProcessed(state.iterations() * kWrites);
}

BENCHMARK(BM_PrefsWritesAndSave)
    ->ArgName("intoEmptyFile")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

}  // namespace
