#pragma once
// The command line of `kerbside`: options of a game run. The `prefs` subcommand has its own
// reader (prefs_command.h).
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace ks {

// A drive started from the command line, as if chosen in the menus.
struct DriveChoice {
  enum class Mode { Free, Career, Mission, Test };
  Mode mode = Mode::Free;
  int level = 0;  // the mission or test number
};

struct RunOptions {
  bool help = false;
  bool version = false;
  bool headless = false;
  std::optional<bool> fullscreen;  // --windowed / --fullscreen; unset: the saved choice
  int width = 1280;
  int height = 720;
  std::string dataDir;               // empty: the default data directory
  std::string scene;                 // empty: go on from the first scene as usual
  std::optional<uint64_t> seed;      // unset: from the clock
  std::optional<int64_t> frames;     // unset: until the player quits
  std::string screenshot;            // --screenshot FILE: a PNG of the last frame (windowed only)
  std::string report;                // --report FILE: the drive's events, one JSON object a line
  std::optional<DriveChoice> drive;  // --mode
  std::optional<int> vehicle;        // --vehicle I
  bool autopilot = false;            // --autopilot: the game plays itself
  std::optional<int> trips;          // --trips N (with --autopilot): quit after N completed trips
};

struct UsageError {
  std::string message;
};

std::variant<RunOptions, UsageError> ParseRunOptions(const std::vector<std::string>& args);

// The whole usage text, as `--help` prints it.
const char* UsageText();

}  // namespace ks
