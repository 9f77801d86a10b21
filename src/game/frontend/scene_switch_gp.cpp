/*
 * Starts a timer of time seconds, then replaces the current scene with the main menu through the
 * direct LoadScene call.
 */
#include "game/frontend/scene_switch_gp.h"

#include "engine/scene/engine.h"
#include "game/frontend/scene_names.h"

namespace ks {

void SceneSwitch_GP::Start() { Invoke(&SceneSwitch_GP::Switch, static_cast<float>(time)); }

void SceneSwitch_GP::Switch() { engine().scenes().LoadScene(scenes::MainMenu, LoadSceneMode::Single); }

}  // namespace ks
