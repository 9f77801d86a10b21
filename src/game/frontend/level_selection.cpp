#include "game/frontend/level_selection.h"

#include <algorithm>

#include "engine/platform/preferences.h"
#include "engine/scene/engine.h"
#include "engine/ui/button.h"
#include "game/frontend/mode_numbers.h"
#include "game/frontend/scene_names.h"
#include "game/progress/database_manager.h"
#include "game/progress/game_constants.h"
#include "game/progress/keys.h"
#include "game/progress/sound_manager.h"

namespace ks {

namespace {

void Click() {
  if (SoundManager* sounds = SoundManager::instance) sounds->PlayOneShotClip(sounds->buttonClickClip);
}

}  // namespace

int LevelSelection::RaisedLevelsUnlocked(int levelsUnlocked) {
  return std::clamp(levelsUnlocked + 1, 0, kMostLevelsUnlocked);
}

void LevelSelection::OnEnable() { CheckUnlockLevels(); }

void LevelSelection::CheckUnlockLevels() {
  DatabaseManager* store = DatabaseManager::instance;
  const int n = store ? store->GetLevelsUnlocked() : 0;
  for (size_t i = 0; i < levelButtons.size(); ++i) {
    Button* b = levelButtons[i].get();
    if (!b) continue;
    const int index = static_cast<int>(i);
    b->interactable = n >= index;
    if (b->transform().childCount() > 0) b->transform().GetChild(0).gameObject().SetActive(n < index);
  }
  StartRoutine(ButtonsAnim());
  Preferences* prefs = engine().Get<Preferences>();
  if (!prefs) return;
  if (n >= 4 && prefs->GetInt(keys::AchievementClaimed(4)) == 0) prefs->SetInt(keys::AchievementAvailable(4), 1);
  if (n >= 14 && prefs->GetInt(keys::AchievementClaimed(6)) == 0) prefs->SetInt(keys::AchievementAvailable(6), 1);
}

Routine LevelSelection::ButtonsAnim() {
  float s = 0.0f;
  auto apply = [this](float scale) {
    for (const Ref<Button>& b : levelButtons)
      if (b) b->transform().SetLocalScale(Vec3(scale));
  };
  for (int step = 0; step < 12; ++step, s += 0.1f) {
    co_await Wait(wait);
    apply(s);
  }
  for (int step = 0; step < 4; ++step, s -= 0.1f) {
    co_await Wait(wait);
    apply(s);
  }
  for (int step = 0; step < 2; ++step, s += 0.1f) {
    co_await Wait(wait);
    apply(s);
  }
}

void LevelSelection::SelectLevel(int i) {
  if (loadingPanel) loadingPanel->SetActive(true);
  DatabaseManager* store = DatabaseManager::instance;
  if (store) {
    store->SetCurrentLevel(i);
    // The level list's drive is a career drive.
    store->SetCurrentMode(1);
  }
  GameConstants::currentMode = modes::kCareer;
  engine().scenes().LoadSceneAsync(scenes::LevelList, LoadSceneMode::Single);
  Click();
}

void LevelSelection::Back() {
  if (vehicleSelectionPanel) vehicleSelectionPanel->SetActive(true);
  gameObject().SetActive(false);
  Click();
}

}  // namespace ks
