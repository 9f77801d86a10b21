#include "app/game_run.h"

#include <chrono>
#include <iostream>
#include <memory>

#include "app/exit_status.h"
#include "app/frame_loops.h"
#include "app/settings_file.h"
#include "app/stop_signals.h"
#include "content/scenes/scenes.h"
#include "content/sounds/sound_bank.h"
#include "engine/audio/audio.h"
#include "engine/files/data_dir_lock.h"
#include "engine/files/data_paths.h"
#include "engine/input/install_input.h"
#include "engine/nav/navigation.h"
#include "engine/physics/physics.h"
#include "engine/platform/application.h"
#include "engine/platform/preferences.h"
#include "engine/render/renderer.h"
#include "engine/scene/engine.h"
#include "engine/ui/ui_system.h"
#include "packages/pedestrians/pedestrians.h"

namespace ks {

namespace {

int Fail(const std::string& reason) { return ReportFailure(std::cerr, reason); }

uint64_t ClockSeed() {
  return static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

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
  const std::filesystem::path dataDir = options.dataDir.empty() ? DefaultDataDir() : std::filesystem::path(options.dataDir);
  if (dataDir.empty()) return Fail("no data directory: set HOME or XDG_DATA_HOME, or pass --data-dir");
  std::string reason;
  if (!EnsureDirectory(dataDir, &reason)) return Fail(reason);
  std::optional<DataDirLock> lock = DataDirLock::TryAcquire(dataDir, &reason);
  if (!lock) return Fail(reason);

  Engine engine({options.seed.value_or(ClockSeed()), options.headless});
  engine.log().SetEcho(!options.headless);
  // Clips are made on first use and log through the engine's log, which outlives the bank.
  const SoundBank sounds = BuildSoundBank(dataDir / "voices", engine.log());
  RegisterScenes(engine, {options.scene, &sounds});
  if (!options.scene.empty() && !engine.scenes().IsRegistered(options.scene))
    return Fail("there is no scene named " + options.scene);

  const std::filesystem::path configDir = DefaultConfigDir();
  GameConstants::Configure(ReadStoreSettings(configDir.empty() ? configDir : configDir / kSettingsFileName, engine.log()));

  engine.Install(std::make_unique<Application>(engine, GameConstants::_PackageName.get(),
                                               AddressOpener(LauncherFor(options, engine))));
  auto store = std::make_unique<PrefsStore>(engine.log());
  store->Open(dataDir / kPrefsFileName);
  engine.Install(std::make_unique<Preferences>(engine, std::move(store)));
  InstallAudio(engine, options.headless);
  InstallInput(engine, options.headless);
  InstallPhysics(engine);
  InstallNavigation(engine, dataDir / "navmesh");
  InstallPedestrians(engine);
  InstallUi(engine);
  // The desktop loop gives the renderer its window; headless runs keep a renderer without one,
  // so quality settings and cameras still answer.
  InstallRenderer(engine, nullptr);

  engine.scenes().LoadScene(0);

  InstallStopSignals();
  if (options.headless) {
    RunHeadlessLoop(engine, options);
  } else if (!RunDesktopLoop(engine, options, &reason)) {
    engine.Shutdown();
    return Fail(reason);
  }
  engine.Shutdown();
  return kExitOk;
}

}  // namespace ks
