#include "app/game_run.h"

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iostream>
#include <memory>

#include "app/autopilot/autopilot.h"
#include "app/drive_start.h"
#include "app/exit_status.h"
#include "app/frame_loops.h"
#include "app/play_services.h"
#include "app/refused_start.h"
#include "app/settings_file.h"
#include "app/stop_signals.h"
#include "content/scenes/scenes.h"
#include "content/sounds/sound_bank.h"
#include "engine/files/data_dir_lock.h"
#include "engine/files/log_file.h"
#include "engine/files/run_dirs.h"
#include "engine/platform/application.h"
#include "engine/platform/preferences.h"
#include "engine/render/renderer.h"
#include "engine/scene/engine.h"
#include "game/ads/rewarded_ads_controller.h"
#include "game/drive/drive_report.h"
#include "packages/analytics/analytics.h"

namespace ks {

namespace {

int Fail(const std::string& reason) { return ReportFailure(std::cerr, reason); }

constexpr const char* kVoiceCacheName = "voices";
constexpr const char* kNavMeshCacheName = "navmesh";

// A cache's folder, or empty (no caching) when the run has no cache folder.
std::filesystem::path CacheFolder(const RunDirs& dirs, const char* name) {
  return dirs.cache.empty() ? dirs.cache : dirs.cache / name;
}

// Raw clock ticks, so runs without --seed differ from each other.
uint64_t ClockSeed() { return static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()); }

// The headless launcher keeps a reference to the engine, so it must not be used after the engine
// is gone. It reports success, so the caller carries on as if the address had opened.
AddressOpener::Launcher LauncherFor(const RunOptions& options, Engine& engine) {
  if (!options.headless) return AddressOpener::SpawnLauncher();
  // A headless run never starts a browser; it notes what it would have opened.
  return [&engine](const std::vector<std::string>& argv) {
    engine.log().Info("Would open " + argv.back());
    return true;
  };
}

}  // namespace

int RunGame(const RunOptions& options) {
  // From here on a stop signal is a clean quit, even during the first scene's load. Before this
  // (the program's first few milliseconds) a signal keeps its default action and ends the
  // process: harmless, since nothing has been opened or locked yet.
  InstallStopSignals();
  RunDirs dirs;
  std::vector<std::string> notes, moves;  // logged once the log exists
  std::string reason;
  if (!ResolveRunDirs(options.dataDir, ProcessEnvironment(), dirs, notes, &reason)) return Fail(reason);
  bool heldElsewhere = false;
  std::optional<DataDirLock> lock = DataDirLock::TryAcquire(dirs.data, &reason, &heldElsewhere);
  if (!lock) {
    TellRefusedStart({reason, heldElsewhere}, options.headless, ::isatty(STDERR_FILENO) == 1, DesktopMessageBox());
    return Fail(reason);
  }
  for (const char* cache : {kVoiceCacheName, kNavMeshCacheName}) MoveOldCache(dirs, cache, moves);

  // Before the engine: the log writes to it until the engine is gone.
  std::unique_ptr<LogFile> logFile;
  if (!dirs.state.empty()) {
    logFile = std::make_unique<LogFile>(dirs.state, &reason);
    if (!logFile->isOpen()) notes.push_back(reason);
  }
  std::ofstream report;  // before the engine: the report service writes to it until the end
  Engine engine({options.seed.value_or(ClockSeed()), options.headless});
  // Headless runs are what scripts and tests watch: they hear about damaged files and failed
  // saves on standard error, without the info lines.
  engine.log().SetEcho(true, options.headless ? LogLevel::Warning : LogLevel::Info);
  if (logFile && logFile->isOpen()) engine.log().SetSink(logFile.get());
  for (const std::string& note : notes) engine.log().Warning(note);
  for (const std::string& move : moves) engine.log().Info(move);
  const std::filesystem::path& dataDir = dirs.data;
  // Clips are made on first use and log through the engine's log, which outlives the bank.
  const SoundBank sounds = BuildSoundBank(CacheFolder(dirs, kVoiceCacheName), engine.log());
  const bool drive = StartsDrive(options);
  RegisterScenes(engine, {drive ? DriveScene(options) : options.scene, &sounds});
  if (!options.scene.empty() && !engine.scenes().IsRegistered(options.scene))
    return Fail("there is no scene named " + options.scene);

  const std::filesystem::path settingsFile = dirs.config.empty() ? dirs.config : dirs.config / kSettingsFileName;
  GameConstants::Configure(ReadStoreSettings(settingsFile, engine.log()));
  RewardedAdsController::videosAvailable = ReadAdsSettings(settingsFile, engine.log()).rewardedVideos;
  Accessibility::current = ReadAccessibilitySettings(settingsFile, engine.log());

  engine.Install(std::make_unique<Application>(engine, GameConstants::_PackageName.get(),
                                               AddressOpener(LauncherFor(options, engine))));
  auto store = std::make_unique<PrefsStore>(engine.log());
  store->Open(dataDir / kPrefsFileName);
  engine.Install(std::make_unique<Preferences>(engine, std::move(store)));
  if (drive) {
    if (auto why = ApplyDriveChoice(options, *engine.Get<Preferences>()))
      return ReportUsageError(std::cerr, *why, UsageText());
  } else {
    ApplyCityChoice(options.scene);
  }
  if (!options.report.empty()) {
    report.open(options.report, std::ios::out | std::ios::trunc);
    if (!report) return Fail("cannot write the report " + options.report);
    engine.Install(std::make_unique<DriveReport>(engine, [&report](const std::string& line) {
      report << line << '\n' << std::flush;
    }));
  }
  InstallAnalytics(engine, dataDir / kAnalyticsFileName);
  InstallPlayServices(engine, CacheFolder(dirs, kNavMeshCacheName), options.headless);

  engine.scenes().LoadScene(0);

  std::unique_ptr<autopilot::Autopilot> pilot;
  if (options.autopilot) {
    autopilot::Autopilot::Options o;
    o.trips = options.trips.value_or(0);
    o.handOver = !options.headless;  // in a window it is the attract mode a player can take over
    pilot = std::make_unique<autopilot::Autopilot>(engine, o);
  }
  if (options.headless) {
    RunHeadlessLoop(engine, options, pilot.get());
  } else if (!RunDesktopLoop(engine, options, &reason, pilot.get())) {
    engine.Shutdown();
    return Fail(reason);
  }
  engine.Shutdown();
  if (pilot && !pilot->failure().empty()) return Fail(pilot->failure());
  // The quit path committed what it could; anything still unsaved is this run's progress lost.
  if (const PrefsStore& store = engine.Get<Preferences>()->store(); store.dirty())
    return Fail("progress could not be saved to " + store.file().string() + ": " + store.lastError());
  if (StopSignalled()) return kExitSignalBase + StopSignalNumber();
  return kExitOk;
}

}  // namespace ks
