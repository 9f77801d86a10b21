#include "game/frontend/loading_screen.h"

#include <string>

#include "engine/scene/engine.h"
#include "game/frontend/scene_names.h"
#include "game/frontend/vehicle_selection.h"

namespace ks {

void LoadLevelWithLoadingScreen(Engine& engine, std::string_view scene, std::string_view) {
  const std::string target = scene == scenes::GamePlay ? VehicleSelection::CurrentEnvName.get() : std::string(scene);
  engine.scenes().LoadSceneAsync(target, LoadSceneMode::Single);
}

}  // namespace ks
