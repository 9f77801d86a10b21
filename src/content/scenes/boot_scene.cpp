#include "content/scenes/boot_scene.h"

#include "content/scenes/scenes.h"
#include "engine/scene/engine.h"
#include "game/frontend/boot_sequence.h"
#include "game/progress/database_manager.h"

namespace ks {

void BuildBootScene(Engine& engine, const SceneSetup& setup) {
  engine.CreateObject("DatabaseManager").AddComponent<DatabaseManager>();
  BootSequence& boot = engine.CreateObject("BootSequence").AddComponent<BootSequence>();
  boot.nextScene = setup.startScene == kBootSceneName ? std::string() : setup.startScene;
}

}  // namespace ks
