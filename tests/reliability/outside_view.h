#pragma once
// What a data directory looks like from outside the game: its keys as `kerbside prefs dump`
// prints them, the report lines a run has written, and waiting for them while it runs.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include "support/kerbside_process.h"

namespace ks::test {

struct DumpedKey {
  std::string type, value;
  bool operator==(const DumpedKey&) const = default;
};
using Dump = std::map<std::string, DumpedKey>;

// The keys of `dir`, or nothing with `ok` false when the store would not open.
inline Dump DumpPrefs(const std::string& dir, bool* ok = nullptr) {
  const KerbsideResult r = RunKerbside({"prefs", "dump", "--data-dir", dir});
  if (ok) *ok = r.status == 0;
  Dump keys;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);) {
    const size_t a = line.find('\t'), b = line.find('\t', a + 1);
    if (a == std::string::npos || b == std::string::npos) continue;
    keys[line.substr(0, a)] = {line.substr(a + 1, b - a - 1), line.substr(b + 1)};
  }
  return keys;
}

inline int IntKey(const Dump& keys, const std::string& key) {
  const auto it = keys.find(key);
  return it == keys.end() || it->second.type != "int" ? 0 : std::stoi(it->second.value);
}

// How many lines of the report carry "event": `event`.
inline int ReportCount(const std::filesystem::path& report, const std::string& event) {
  std::ifstream in(report);
  const std::string needle = "\"event\":\"" + event + "\"";
  int n = 0;
  for (std::string line; std::getline(in, line);)
    if (line.find(needle) != std::string::npos) ++n;
  return n;
}

// Polls `done` without sleeping for long, so a test can act the instant a line appears; false
// after `seconds`.
inline bool PollUntil(const std::function<bool()>& done, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return false;
}

}  // namespace ks::test
