// The autopilot's career runs over many seeds, each in a process of its own (several at once),
// set up as `kerbside --headless --mode career --autopilot` sets them up. Prints one row a run:
// trips completed, game seconds, crashes, red lights, speeding fines, failed levels, services
// bought, the longest the taxi stood still while the drive ran (still_s), and why the run ended.
// With --most-crashes or --most-red-lights it is a gate: it fails when the runs together crash
// or run red lights more often than that, as it fails when a run does not finish its trips.
// With --trace (one city, one seed) it plays that run here and prints every event of the drive
// with where the taxi was and what held it. --level plays a mission or a driving test instead,
// opened for the run.
//
//   autopilot_sweep [--cities CityDay,CityNight] [--seeds 1-12] [--trips 3] [--jobs 6]
//                   [--most-crashes N] [--most-red-lights N]
//   autopilot_sweep --level mission:5 --seeds 1-12
//   autopilot_sweep --trace --cities CityDay --seeds 6 [--every 5]
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <glm/geometric.hpp>
#include <iostream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/autopilot/autopilot.h"
#include "app/autopilot/driver.h"
#include "app/command_line.h"
#include "app/drive_start.h"
#include "app/play_services.h"
#include "content/scenes/scenes.h"
#include "engine/platform/preferences.h"
#include "engine/scene/engine.h"
#include "game/drive/city_roots.h"
#include "game/drive/drive_report.h"
#include "game/drive/game_play_script.h"
#include "game/drive/spawn_handler.h"
#include "game/progress/keys.h"
#include "packages/traffic/traffic_car.h"
#include "packages/traffic/traffic_system.h"
#include "packages/traffic/waypoint_mover.h"
#include "packages/vehicle/vehicle_controller.h"

namespace ks {
namespace {

struct Settings {
  std::vector<std::string> cities{"CityDay", "CityNight"};
  std::vector<uint64_t> seeds;
  int trips = 3;
  int jobs = 6;
  bool trace = false;
  double every = 0.0;  // s between trace lines of the taxi's state (0: events only)
  float fuel = -1.0f;  // the taxi's stored fuel and damage before the drive (below 0: as a new install)
  float damage = -1.0f;
  bool free = false;                         // a free drive instead of a career
  std::optional<DriveChoice> level;          // a mission or driving test, opened for the run, instead
  int mostCrashes = -1, mostRedLights = -1;  // the gate's bounds over all runs (below 0: none)
};

struct Outcome {
  int trips = 0;
  double seconds = 0.0;
  int crashes = 0, redLights = 0, speeding = 0, failedLevels = 0;
  int services = 0;         // fuel and repairs bought
  double standstill = 0.0;  // s, the longest the taxi stayed within 2 m of a spot while the game ran
  // Stays "ok" unless the drive could not be set up or the autopilot reports a failure, whose text
  // then replaces it.
  std::string end = "ok";
};

const char* LimitName(autopilot::Driver::Limit l) {
  using L = autopilot::Driver::Limit;
  switch (l) {
    case L::None:
      return "cruise";
    case L::Curve:
      return "curve";
    case L::Goal:
      return "goal";
    case L::Signal:
      return "signal";
    case L::Crossing:
      return "zebra";
    case L::CarAhead:
      return "car ahead";
    case L::Junction:
      return "junction";
    case L::Obstacle:
      return "obstacle";
    case L::EdgingOn:
      return "edging on";
    case L::Careful:
      return "careful";
    case L::Reversing:
      return "reversing";
    case L::TurningRound:
      return "turning round";
    case L::NoRoute:
      return "no route";
  }
  return "?";
}

// Describes the taxi at this moment for the trace. Parts whose object does not exist are left out,
// so it can be called before the taxi has been spawned.
std::string TaxiState(Engine& engine, const autopilot::Autopilot& pilot) {
  std::ostringstream o;
  o.precision(1);
  o << std::fixed << "t=" << engine.time().time;
  if (GameObject* taxi = SpawnHandler::Selected_Taxi.get().get()) {
    const Vec3 p = taxi->transform().position();
    o << " at (" << p.x << ", " << p.z << ")";
  }
  if (const auto* car = SpawnHandler::_carcontroller.get().get()) o << " " << car->speedKmh() << " km/h";
  o << " [" << LimitName(pilot.driver().limitedBy()) << "] left " << pilot.driver().remaining();
  if (pilot.onErrand()) o << " (to a station)";
  if (const GamePlayScript* drive = GamePlayScript::_instance) o << " damage " << drive->CarDamageValue;
  if (const auto* car = SpawnHandler::_carcontroller.get().get()) o << " fuel " << car->fuelTank.level();
  // Standing: who is about (across, ahead of the taxi; what holds them).
  GameObject* taxi = SpawnHandler::Selected_Taxi.get().get();
  // The list of nearby cars is added only below 2 km/h in either direction, when the question is
  // what keeps the taxi standing.
  const auto* controller = SpawnHandler::_carcontroller.get().get();
  CityRoots* roots = CityRoots::Find(engine);
  if (taxi && controller && std::fabs(controller->speedKmh()) < 2.0f && roots && roots->TrafficData)
    if (auto* traffic = roots->TrafficData->GetComponent<TrafficSystem>())
      for (const TrafficCar* car : traffic->cars()) {
        // Offset from the taxi, split below by dot products with its right and forward axes. The
        // last figure, a dot product of both forward axes, is near 1 for a car heading the same
        // way and near -1 for an oncoming one.
        const Vec3 d = car->transform().position() - taxi->transform().position();
        if (glm::length(d) > 16.0f) continue;
        // Indexed by the numeric value of TrafficCar::Hold, so the names must follow the order of
        // that enum and grow with it.
        static const char* holds[] = {"none", "curve", "car", "signal", "zebra", "junction", "player"};
        o << "\n      car (" << glm::dot(d, taxi->transform().right()) << ", "
          << glm::dot(d, taxi->transform().forward()) << ") " << holds[static_cast<int>(car->hold())] << " seg "
          << car->segment() << " " << (car->mover() ? car->mover()->speed() : 0.0f) << " m/s facing "
          << glm::dot(car->transform().forward(), taxi->transform().forward());
      }
  // With SWEEP_HELD set in the environment to any value, also lists the distance of each car held
  // by the player, at any speed of the taxi and without the 16 unit limit above.
  if (taxi && roots && roots->TrafficData && std::getenv("SWEEP_HELD"))
    if (auto* traffic = roots->TrafficData->GetComponent<TrafficSystem>())
      for (const TrafficCar* car : traffic->cars())
        if (car->hold() == TrafficCar::Hold::Player)
          o << "\n      held at " << glm::length(car->transform().position() - taxi->transform().position());
  return o.str();
}

// One run, in this process.
Outcome Play(const std::string& city, uint64_t seed, const Settings& settings) {
  std::string templ = (std::filesystem::temp_directory_path() / "kerbside-sweep-XXXXXX").string();
  const std::filesystem::path dir = mkdtemp(templ.data());
  Outcome out;
  std::vector<std::string> lines;
  {
    Engine engine({seed, true});
    RunOptions options;
    options.headless = true;
    options.scene = city;
    options.autopilot = true;
    options.trips = settings.trips;
    options.drive =
        settings.level.value_or(DriveChoice{settings.free ? DriveChoice::Mode::Free : DriveChoice::Mode::Career, 0});
    RegisterScenes(engine, {DriveScene(options), nullptr});
    auto store = std::make_unique<PrefsStore>(engine.log());
    store->Open(dir / "prefs");
    Preferences& prefs = engine.Install(std::make_unique<Preferences>(engine, std::move(store)));
    prefs.SetString(keys::PPAccepted, "Yes");
    prefs.SetInt(keys::UnlockedCareerMode, 1);
    if (settings.level) {
      const bool mission = settings.level->mode == DriveChoice::Mode::Mission;
      prefs.SetInt(mission ? keys::UnlockedMissionMode : keys::UnlockedDrivingTestMode, 1);
      prefs.SetInt(mission ? keys::UnlockedMission : keys::UnlockedDrivingTest, settings.level->level);
    }
    prefs.SetInt(keys::Coins, 500);
    if (settings.fuel >= 0.0f || settings.damage >= 0.0f) {
      prefs.SetInt(keys::First23, 1);
      prefs.SetFloat(keys::FuelValue(0), settings.fuel >= 0.0f ? settings.fuel : 1.0f);
      prefs.SetFloat(keys::CarDemageValue(0), std::max(0.0f, settings.damage));
    }
    if (auto why = ApplyDriveChoice(options, prefs)) {
      out.end = *why;
      return out;
    }
    engine.Install(std::make_unique<DriveReport>(engine, [&](const std::string& line) {
      lines.push_back(line);
      if (settings.trace && line.find("\"fare\"") == std::string::npos) std::cout << line << "\n";
    }));
    InstallPlayServices(engine, dir / "navmesh", /*headless=*/true);
    engine.scenes().LoadScene(0);
    autopilot::Autopilot::Options o;
    o.trips = settings.trips;
    autopilot::Autopilot pilot(engine, o);
    double nextTrace = 0.0, still = 0.0;
    Vec3 stoodAt(1e9f);
    size_t seen = 0;
    while (!pilot.finished() && !engine.quitRequested()) {
      pilot.Tick();
      engine.Step(1.0 / 60.0);
      // Standing: within a couple of metres of where it stopped (creeping on a bit counts).
      if (const GameObject* taxi = SpawnHandler::Selected_Taxi.get().get(); taxi && engine.time().timeScale > 0.5f) {
        const Vec3 p = taxi->transform().position();
        if (glm::length(p - stoodAt) > 2.0f) stoodAt = p, still = 0.0;
        still += engine.time().deltaTime;
        out.standstill = std::max(out.standstill, still);
      }
      if (!settings.trace) continue;
      const bool due = settings.every > 0.0 && engine.time().time >= nextTrace;
      const bool event = lines.size() > seen && lines.back().find("\"fare\"") == std::string::npos;
      seen = lines.size();
      if (event || due) {
        std::cout << "   " << TaxiState(engine, pilot) << "\n";
        if (due) nextTrace = engine.time().time + settings.every;
      }
    }
    out.trips = pilot.tripsCompleted();
    out.services = pilot.refuels() + pilot.repairs();
    out.seconds = engine.time().time;
    if (!pilot.failure().empty()) out.end = pilot.failure();
    engine.Shutdown();
  }
  for (const std::string& l : lines) {
    const nlohmann::json j = nlohmann::json::parse(l, nullptr, false);
    const std::string event = j.value("event", "");
    out.crashes += event == "crash";
    out.failedLevels += event == "levelFailed";
    if (event == "fine") {
      out.redLights += j.value("reason", "") == "red light";
      out.speeding += j.value("reason", "") == "speeding";
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return out;
}

std::string Row(const std::string& city, uint64_t seed, const Outcome& o) {
  char buf[512];
  std::snprintf(buf, sizeof buf, "%-10s %4llu %5d %7.0f %7d %9d %8d %6d %8d %7.1f  %s", city.c_str(),
                static_cast<unsigned long long>(seed), o.trips, o.seconds, o.crashes, o.redLights, o.speeding,
                o.failedLevels, o.services, o.standstill, o.end.c_str());
  return buf;
}

std::vector<std::string> Split(const std::string& s) {
  std::vector<std::string> parts;
  std::stringstream in(s);
  for (std::string p; std::getline(in, p, ',');) parts.push_back(p);
  return parts;
}

// Expands a list of numbers and inclusive ranges: "1-3,7" gives 1, 2, 3, 7. A part without a dash
// is a range of one. Text that is not a number makes stoull throw.
std::vector<uint64_t> Seeds(const std::string& s) {
  std::vector<uint64_t> seeds;
  for (const std::string& part : Split(s)) {
    const size_t dash = part.find('-');
    const uint64_t a = std::stoull(part.substr(0, dash));
    const uint64_t b = dash == std::string::npos ? a : std::stoull(part.substr(dash + 1));
    for (uint64_t n = a; n <= b; ++n) seeds.push_back(n);
  }
  return seeds;
}

int Sweep(const Settings& settings) {
  struct Job {
    std::string city;
    uint64_t seed;
    pid_t pid = -1;
    int pipe = -1;
    std::string row;
  };
  std::vector<Job> jobs;
  for (const std::string& city : settings.cities)
    for (uint64_t seed : settings.seeds) jobs.push_back({city, seed, -1, -1, ""});
  std::printf("%-10s %4s %5s %7s %7s %9s %8s %6s %8s %7s  %s\n", "city", "seed", "trips", "game_s", "crashes",
              "red_light", "speeding", "failed", "services", "still_s", "end");
  std::fflush(stdout);
  size_t next = 0, printed = 0;
  int running = 0, complete = 0, trips = 0, crashes = 0, redLights = 0;
  while (printed < jobs.size()) {
    while (running < settings.jobs && next < jobs.size()) {
      Job& job = jobs[next++];
      int fds[2];
      if (pipe(fds) != 0) return 1;
      const pid_t pid = fork();
      if (pid == 0) {
        close(fds[0]);
        const std::string row = Row(job.city, job.seed, Play(job.city, job.seed, settings));
        const ssize_t written = write(fds[1], row.data(), row.size());
        _exit(written == static_cast<ssize_t>(row.size()) ? 0 : 1);
      }
      close(fds[1]);
      job.pid = pid;
      job.pipe = fds[0];
      ++running;
    }
    int status = 0;
    const pid_t done = wait(&status);
    if (done < 0) break;
    for (Job& job : jobs) {
      if (job.pid != done) continue;
      char buf[512];
      for (ssize_t n; (n = read(job.pipe, buf, sizeof buf)) > 0;) job.row.append(buf, static_cast<size_t>(n));
      close(job.pipe);
      if (job.row.empty()) job.row = Row(job.city, job.seed, Outcome{0, 0, 0, 0, 0, 0, 0, 0, "the run died"});
      job.pid = -1;
      --running;
    }
    // In order, as they become known.
    while (printed < next && !jobs[printed].row.empty()) {
      std::printf("%s\n", jobs[printed].row.c_str());
      std::fflush(stdout);
      complete += jobs[printed].row.find(" ok") != std::string::npos;
      // The row's columns: city, seed, trips, game_s, crashes, red_light, ...
      std::istringstream columns(jobs[printed].row);
      std::string city;
      int seed = 0, rowTrips = 0, rowCrashes = 0, rowRedLights = 0;
      double seconds = 0.0;
      if (columns >> city >> seed >> rowTrips >> seconds >> rowCrashes >> rowRedLights) {
        trips += rowTrips;
        crashes += rowCrashes;
        redLights += rowRedLights;
      }
      ++printed;
    }
  }
  std::printf("%d of %zu runs completed their trips\n", complete, jobs.size());
  std::printf("%d crashes and %d red lights in %d trips\n", crashes, redLights, trips);
  bool pass = complete == static_cast<int>(jobs.size());
  if (settings.mostCrashes >= 0 && crashes > settings.mostCrashes) {
    std::printf("more crashes than the %d allowed\n", settings.mostCrashes);
    pass = false;
  }
  if (settings.mostRedLights >= 0 && redLights > settings.mostRedLights) {
    std::printf("more red lights than the %d allowed\n", settings.mostRedLights);
    pass = false;
  }
  return pass ? 0 : 1;
}

}  // namespace
}  // namespace ks

namespace {

int SweepFromCommandLine(int argc, char** argv) {
  ks::Settings settings;
  std::string seeds = "1-12";
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::cerr << a << " needs a value\n";
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--cities")
      settings.cities = ks::Split(value());
    else if (a == "--seeds")
      seeds = value();
    else if (a == "--trips")
      settings.trips = std::stoi(value());
    else if (a == "--jobs")
      settings.jobs = std::max(1, std::stoi(value()));
    else if (a == "--most-crashes")
      settings.mostCrashes = std::stoi(value());
    else if (a == "--most-red-lights")
      settings.mostRedLights = std::stoi(value());
    else if (a == "--trace")
      settings.trace = true;
    else if (a == "--every")
      settings.every = std::stod(value());
    else if (a == "--free")
      settings.free = true;
    else if (a == "--fuel")
      settings.fuel = std::stof(value());
    else if (a == "--damage")
      settings.damage = std::stof(value());
    else if (a == "--level") {
      const std::string level = value();
      const size_t colon = level.find(':');
      const std::string kind = level.substr(0, colon);
      if (colon == std::string::npos || (kind != "mission" && kind != "test")) {
        std::cerr << "--level takes mission:N or test:N\n";
        return 2;
      }
      settings.level = ks::DriveChoice{kind == "mission" ? ks::DriveChoice::Mode::Mission : ks::DriveChoice::Mode::Test,
                                       std::stoi(level.substr(colon + 1))};
    } else {
      std::cerr << "usage: autopilot_sweep [--cities A,B] [--seeds 1-12] [--trips N] [--jobs N] [--fuel F] [--damage "
                   "D] [--free]\n"
                   "                       [--most-crashes N] [--most-red-lights N]\n"
                   "                       [--level mission:N|test:N] [--trace [--every S]]\n";
      return 2;
    }
  }
  settings.seeds = ks::Seeds(seeds);
  if (settings.trace) {
    const ks::Outcome o = ks::Play(settings.cities.front(), settings.seeds.front(), settings);
    std::cout << ks::Row(settings.cities.front(), settings.seeds.front(), o) << "\n";
    return o.end == "ok" ? 0 : 1;
  }
  return ks::Sweep(settings);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return SweepFromCommandLine(argc, argv);
  } catch (const std::exception& e) {  // a number on the command line that is not one
    std::cerr << "autopilot_sweep: " << e.what() << "\n";
    return 2;
  }
}
