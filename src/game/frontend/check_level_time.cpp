/*
 * Writes SceneSwitch::loadTime into a label at start and, on LoadAgain, loads build index 0 in
 * place of the open scenes.
 */
#include "game/frontend/check_level_time.h"

#include "engine/prefs/pref_text.h"
#include "engine/scene/engine.h"
#include "engine/ui/text.h"
#include "game/frontend/scene_switch.h"

namespace ks {

void CheckLevelTime::Start() {
  if (LoadTimeText) LoadTimeText->text = "Loading Time : " + FormatPrefFloat(SceneSwitch::loadTime);
}

void CheckLevelTime::LoadAgain() { engine().scenes().LoadSceneAsync(0, LoadSceneMode::Single); }

}  // namespace ks
