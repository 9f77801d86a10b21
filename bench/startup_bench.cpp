// `kerbside --headless --frames 1`, from exec to exit, on a data directory that has been used
// once (the ordinary start of a returning player).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

extern char** environ;

namespace {

int RunOnce(const std::string& dataDir) {
  const char* argv[] = {KERBSIDE_BINARY, "--headless", "--frames", "1", "--data-dir", dataDir.c_str(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, KERBSIDE_BINARY, nullptr, nullptr, const_cast<char**>(argv), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_HeadlessOneFrame(benchmark::State& state) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("kerbside-startup-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  if (RunOnce(dir.string()) != 0) state.SkipWithError("kerbside did not exit 0");
  for (auto _ : state) {
    if (RunOnce(dir.string()) != 0) state.SkipWithError("kerbside did not exit 0");
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_HeadlessOneFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
