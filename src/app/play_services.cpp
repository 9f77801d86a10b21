#include "app/play_services.h"

#include "engine/audio/audio.h"
#include "engine/input/install_input.h"
#include "engine/nav/navigation.h"
#include "engine/physics/physics.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/ui/ui_system.h"
#include "packages/pedestrians/pedestrians.h"

namespace ks {

void InstallPlayServices(Engine& engine, const std::filesystem::path& navMeshCacheDir, bool headless) {
  InstallAudio(engine, headless);
  InstallInput(engine, headless);
  InstallPhysics(engine);
  InstallNavigation(engine, navMeshCacheDir);
  InstallPedestrians(engine);
  InstallUi(engine);
  // The desktop loop gives the renderer its window; headless runs keep a renderer without one,
  // so quality settings and cameras still answer.
  InstallRenderer(engine, nullptr);
}

}  // namespace ks
