/*
 * Turns the argument list into a RunOptions, or into a UsageError at the first argument that
 * cannot be used. ParseRunOptions walks the list once, and the helpers above it turn text into
 * numbers, sizes and drive choices. Only the form of a value is judged here; whether a vehicle,
 * level or scene exists and may be used is settled later, in ApplyDriveChoice and RunGame. Options
 * that exclude each other are compared after the walk, so their order on the line does not matter.
 */
#include "app/command_line.h"

#include <charconv>
#include <utility>

namespace ks {

// Kept by hand beside ParseRunOptions: a new option needs a branch there and a line here.
// RunGame's refusal of a drive prints this text too, not just parse errors.
const char* UsageText() {
  return "usage:\n"
         "kerbside [options]\n"
         "  --help, --version\n"
         "  --windowed | --fullscreen     window mode (F11 toggles while playing); --size WxH\n"
         "  --headless                    no window, no GL, no audio device; fixed 1/60 s frames\n"
         "  --data-dir DIR                preferences, records and caches live here (default below)\n"
         "  --scene NAME                  start in this scene (for example CityDay) instead of the first\n"
         "  --seed N                      seed of the one random generator (default: from the clock)\n"
         "  --frames N                    quit after N frames\n"
         "  --autopilot                   the game plays itself: menus, pick-ups, routes, drop-offs\n"
         "  --trips N                     with --autopilot: quit after N completed trips\n"
         "  --report FILE                 one JSON object per line, flushed as written\n"
         "  --screenshot FILE             write a PNG of the last frame before quitting (windowed only)\n"
         "  --mode free|career|mission:N|test:N, --vehicle I\n"
         "                                start a drive directly, as if chosen in the menus\n"
         "kerbside prefs dump|get KEY|set KEY int|float|string VALUE|reset [--data-dir DIR]\n"
         "kerbside record show FILE | record write FILE --name TEXT|--null-name --rim N --body R G B\n"
         "         --plate R G B --tires N\n"
         "\n"
         "Files live in $XDG_DATA_HOME/kerbside (default ~/.local/share/kerbside) unless --data-dir\n"
         "says otherwise; settings that are not the game's own keys in $XDG_CONFIG_HOME/kerbside.\n";
}

namespace {

// The whole text must be the number: "12" passes, while "12x", " 12" and "+12" fail, as does a
// value too large for T. A minus sign is accepted only when T is signed. After a failure `out` may
// still have changed ("12x" stores 12), so callers must go by the result.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// Splits at the first x: "1280x720" gives 1280 and 720, while "1280x720x2" fails because "720x2"
// is no number. Both sides must lie in 64 to 16384.
bool ParseSize(const std::string& text, int& width, int& height) {
  const size_t x = text.find('x');
  if (x == std::string::npos) return false;
  if (!ParseNumber(text.substr(0, x), width) || !ParseNumber(text.substr(x + 1), height)) return false;
  return width >= 64 && height >= 64 && width <= 16384 && height <= 16384;
}

// "free", "career", "mission:N" or "test:N".
std::optional<DriveChoice> ParseDriveChoice(const std::string& text) {
  using Mode = DriveChoice::Mode;
  if (text == "free") return DriveChoice{Mode::Free, 0};
  if (text == "career") return DriveChoice{Mode::Career, 0};
  for (const auto& [prefix, mode] :
       {std::pair{std::string("mission:"), Mode::Mission}, {std::string("test:"), Mode::Test}}) {
    // Matches only at the very start of the text. "mission:3" leaves "3" and gives level 3;
    // "mission:" and "mission:0" are refused. The upper limit waits for CheckLevel, which knows
    // the number of levels.
    if (text.rfind(prefix, 0) != 0) continue;
    int level = 0;
    if (!ParseNumber(text.substr(prefix.size()), level) || level < 1) return std::nullopt;
    return DriveChoice{mode, level};
  }
  return std::nullopt;
}

}  // namespace

std::variant<RunOptions, UsageError> ParseRunOptions(const std::vector<std::string>& args) {
  RunOptions o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as the value and moves `i` onto it, so the loop's own step then
    // passes over it. It is taken whatever it looks like, even with leading dashes. Returns false
    // when the option came last.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      // Parsing goes on after this, so a bad option later on the line still gives a usage error
      // instead of the help.
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--windowed") {
      o.fullscreen = false;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--size") {
      if (!value(v) || !ParseSize(v, o.width, o.height)) return UsageError{"--size needs WxH, for example 1280x720"};
    } else if (a == "--data-dir") {
      if (!value(o.dataDir) || o.dataDir.empty()) return UsageError{"--data-dir needs a directory"};
    } else if (a == "--scene") {
      if (!value(o.scene) || o.scene.empty()) return UsageError{"--scene needs a scene name"};
    } else if (a == "--seed") {
      // Unsigned, so a negative seed is refused by ParseNumber.
      uint64_t seed = 0;
      if (!value(v) || !ParseNumber(v, seed)) return UsageError{"--seed needs a whole number"};
      o.seed = seed;
    } else if (a == "--frames") {
      int64_t frames = 0;
      // Zero is allowed: both loops then stop before their first frame.
      if (!value(v) || !ParseNumber(v, frames) || frames < 0) return UsageError{"--frames needs a number of frames"};
      o.frames = frames;
    } else if (a == "--autopilot") {
      o.autopilot = true;
    } else if (a == "--trips") {
      int trips = 0;
      // At least 1, since RunGame hands the autopilot 0 when no count was given.
      if (!value(v) || !ParseNumber(v, trips) || trips < 1) return UsageError{"--trips needs a number of trips"};
      o.trips = trips;
    } else if (a == "--screenshot") {
      if (!value(o.screenshot) || o.screenshot.empty()) return UsageError{"--screenshot needs a file name"};
    } else if (a == "--report") {
      if (!value(o.report) || o.report.empty()) return UsageError{"--report needs a file name"};
    } else if (a == "--mode") {
      std::string v;
      if (!value(v)) return UsageError{"--mode needs free, career, mission:N or test:N"};
      o.drive = ParseDriveChoice(v);
      if (!o.drive) return UsageError{"--mode needs free, career, mission:N or test:N, not " + v};
    } else if (a == "--vehicle") {
      std::string v;
      int vehicle = 0;
      // Vehicles count from 0; the upper end and ownership are checked in ApplyDriveChoice.
      if (!value(v) || !ParseNumber(v, vehicle) || vehicle < 0) return UsageError{"--vehicle needs a vehicle number"};
      o.vehicle = vehicle;
    } else {
      return UsageError{"unknown option " + a};
    }
  }
  if (o.trips && !o.autopilot) return UsageError{"--trips goes with --autopilot"};
  // An explicit --windowed passes together with --headless; only a full screen request clashes.
  if (o.headless && o.fullscreen.value_or(false)) return UsageError{"--headless has no window to show full screen"};
  if (o.headless && !o.screenshot.empty()) return UsageError{"--headless draws nothing to take a screenshot of"};
  return o;
}

}  // namespace ks
