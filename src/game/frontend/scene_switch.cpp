#include "game/frontend/scene_switch.h"

#include "engine/scene/engine.h"

namespace ks {

void SceneSwitch::Start() { Invoke(&SceneSwitch::Switch, static_cast<float>(time)); }

void SceneSwitch::Switch() {
  if (!sceneName.empty()) {
    engine().scenes().LoadScene(sceneName);
    return;
  }
  engine().scenes().LoadSceneAsync(1, LoadSceneMode::Single);
}

}  // namespace ks
