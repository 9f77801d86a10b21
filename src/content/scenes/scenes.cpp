#include "content/scenes/scenes.h"

#include "content/scenes/boot_scene.h"
#include "engine/scene/engine.h"

namespace ks {

void RegisterScenes(Engine& engine, const SceneSetup& setup) {
  engine.scenes().Register(kBootSceneName, [&engine, setup](Scene&) { BuildBootScene(engine, setup); });
  // The main menu is a quiet stage until the front end fills it.
  engine.scenes().Register(kMainMenuSceneName, [&engine](Scene&) { engine.CreateObject("Main Camera"); });
}

}  // namespace ks
