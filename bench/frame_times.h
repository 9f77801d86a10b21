#pragma once
// Frame-time counters shared by the frame benchmarks: the median and the 99th percentile of the
// frames measured, in milliseconds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace ks::bench {

inline void ReportFrameTimes(benchmark::State& state, std::vector<double> ms) {
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
}

}  // namespace ks::bench
