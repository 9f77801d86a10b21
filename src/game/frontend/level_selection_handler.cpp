#include "game/frontend/level_selection_handler.h"

#include "engine/platform/preferences.h"
#include "engine/scene/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/frontend/loading_screen.h"
#include "game/frontend/main_menu_script.h"
#include "game/frontend/mode_numbers.h"
#include "game/frontend/scene_names.h"
#include "game/progress/database_manager.h"
#include "game/progress/game_constants.h"
#include "game/progress/keys.h"

namespace ks {

namespace {

void Show(const Ref<GameObject>& o, bool shown) {
  if (o) o->SetActive(shown);
}

// The level buttons under `list`: the one at child position i is open while i < n, unless its
// level cannot start.
void OpenFirst(GameObject* list, int n, const std::vector<std::string>& whyClosed) {
  if (!list) return;
  for (int i = 0; i < list->transform().childCount(); ++i) {
    const bool closed = i < static_cast<int>(whyClosed.size()) && !whyClosed[i].empty();
    if (Button* b = list->transform().GetChild(i).gameObject().GetComponent<Button>())
      b->interactable = i <= n - 1 && !closed;
  }
}

bool IsUnder(const GameObject& o, const GameObject& ancestor) {
  for (const GameObject* p = &o; p; p = p->parent())
    if (p == &ancestor) return true;
  return false;
}

}  // namespace

void LevelSelectionHandler::OnEnable() {
  Show(modeSelectionPannel, true);
  Show(missionSelectionPannel, false);
  Show(drivingTestPannel, false);
  Init_Modes();
}

void LevelSelectionHandler::Init_Modes() {
  const Preferences* prefs = engine().Get<Preferences>();
  auto entry = [&](std::string_view key, const Ref<Button>& buy, const Ref<Button>& mode) {
    const bool open = prefs && prefs->GetInt(key) != 0;
    if (buy) buy->gameObject().SetActive(!open);
    if (mode) mode->interactable = open;
  };
  entry(keys::UnlockedMissionMode, missionUnlockButton, missionMode);
  entry(keys::UnlockedCareerMode, careerUnlockButton, careerMode);
  entry(keys::UnlockedDrivingTestMode, drivingTestUnlockButton, drivingTestMode);
}

void LevelSelectionHandler::Buy(int price, std::string_view key) {
  DatabaseManager* store = DatabaseManager::instance;
  if (!store || store->GetCoins() < price) {
    engine().log().Info("Sorry Insufficient Coins");
    if (MainMenuScript* menu = MainMenuScript::_instance) menu->WatchVideoStore();
    return;
  }
  store->SubtractCoins(price);
  if (Preferences* prefs = engine().Get<Preferences>()) prefs->SetInt(key, 1);
  if (MainMenuScript* menu = MainMenuScript::_instance) menu->InitializeCoins();
  Init_Modes();
}

void LevelSelectionHandler::UnlockMissionMode() { Buy(kMissionPrice, keys::UnlockedMissionMode); }
void LevelSelectionHandler::UnlockCareerMode() { Buy(kCareerPrice, keys::UnlockedCareerMode); }
void LevelSelectionHandler::UnlockDrivingtestMode() { Buy(kDrivingTestPrice, keys::UnlockedDrivingTestMode); }

void LevelSelectionHandler::FreeModeClicked() {
  GameConstants::currentMode = modes::kFree;
  LoadLevelWithLoadingScreen(engine(), scenes::GamePlay, scenes::LoadScreen);
  engine().log().Info("FreeModeScene Load");
}

void LevelSelectionHandler::CareerModeClicked() {
  GameConstants::currentMode = modes::kCareer;
  LoadLevelWithLoadingScreen(engine(), scenes::GamePlay, scenes::LoadScreen);
  engine().log().Info("CareerModeScene Load");
}

void LevelSelectionHandler::OpenList(const Ref<GameObject>& list) {
  const Ref<GameObject>* header = MainMenuScript::_instance ? &MainMenuScript::_instance->headerPannel : nullptr;
  if (header) Show(*header, false);
  Show(modeSelectionPannel, false);
  Show(list, true);
  if (header) Show(*header, true);
}

void LevelSelectionHandler::MissionModeClicked() {
  Init_MissionLevels();
  OpenList(missionSelectionPannel);
}

void LevelSelectionHandler::DrivingLicenseModeClicked() {
  Init_DrivingTestLevels();
  OpenList(drivingTestPannel);
}

void LevelSelectionHandler::BackToModes() {
  Show(missionSelectionPannel, false);
  Show(drivingTestPannel, false);
  Show(modeSelectionPannel, true);
}

GameObject* LevelSelectionHandler::drivingTestButtons() const {
  if (!drivingTestPannel || drivingTestPannel->transform().childCount() == 0) return nullptr;
  return &drivingTestPannel->transform().GetChild(0).gameObject();
}

void LevelSelectionHandler::Init_MissionLevels() {
  const Preferences* prefs = engine().Get<Preferences>();
  OpenFirst(missionPannel.get(), prefs ? prefs->GetInt(keys::UnlockedMission, 1) : 1, whyMissionClosed);
}

void LevelSelectionHandler::Init_DrivingTestLevels() {
  const Preferences* prefs = engine().Get<Preferences>();
  OpenFirst(drivingTestButtons(), prefs ? prefs->GetInt(keys::UnlockedDrivingTest, 1) : 1, whyTestClosed);
}

void LevelSelectionHandler::MissionsPlayLevel(int level) {
  if (Preferences* prefs = engine().Get<Preferences>()) prefs->SetInt(keys::SelectedMission, level);
  GameConstants::currentMode = modes::kMission;
  LoadLevelWithLoadingScreen(engine(), scenes::GamePlay, scenes::LoadScreen);
  engine().log().Info("Mission Mode Load");
}

void LevelSelectionHandler::DrivingTestPlayLevel(int level) {
  if (Preferences* prefs = engine().Get<Preferences>()) prefs->SetInt(keys::SelectedDrivingTest, level);
  GameConstants::currentMode = modes::kDrivingTest;
  LoadLevelWithLoadingScreen(engine(), scenes::GamePlay, scenes::LoadScreen);
  engine().log().Info("Driving Test Mode Load");
}

void LevelSelectionHandler::MissionMoveRight() { StartRoutine(DelayMissionMoveRightPannel()); }
void LevelSelectionHandler::MissionMoveLeft() { StartRoutine(DelayMissionMoveLeftPannel()); }

Routine LevelSelectionHandler::DelayMissionMoveRightPannel() {
  scrolling_ = true;
  for (float i = 0.0f;; i += 50.0f) {
    co_await Wait(0.1f);
    if (missionPannel)
      if (RectTransform* rt = missionPannel->GetComponent<RectTransform>()) rt->SetPosition({-i, 0.0f});
    if (i + 50.0f > kMissionScrollEnd) break;
  }
  if (missionRightButton) missionRightButton->interactable = false;
  if (missionLeftBtn) missionLeftBtn->interactable = true;
  scrolledRight_ = true;
  scrolling_ = false;
}

Routine LevelSelectionHandler::DelayMissionMoveLeftPannel() {
  scrolling_ = true;
  for (float i = kMissionScrollEnd;; i -= 50.0f) {
    co_await Wait(0.1f);
    if (missionPannel)
      if (RectTransform* rt = missionPannel->GetComponent<RectTransform>()) rt->SetPosition({-i, 0.0f});
    if (i - 50.0f < 0.0f) break;
  }
  if (missionRightButton) missionRightButton->interactable = true;
  if (missionLeftBtn) missionLeftBtn->interactable = false;
  scrolledRight_ = false;
  scrolling_ = false;
}

void LevelSelectionHandler::Update() {
  // A pad or the keys moving focus onto a mission button the strip hides: the strip goes to it.
  if (scrolling_ || !missionPannel || !missionPannel->activeInHierarchy() || !missionPannel->parent()) return;
  const UiSystem* ui = engine().Get<UiSystem>();
  const Selectable* focus = ui ? ui->focused() : nullptr;
  if (!focus || !IsUnder(focus->gameObject(), *missionPannel) || &focus->gameObject() == missionPannel.get()) return;
  const RectTransform* view = missionPannel->parent()->GetComponent<RectTransform>();
  const RectTransform* button = focus->gameObject().GetComponent<RectTransform>();
  if (!view || !button) return;
  const UiRect& v = view->canvasRect();
  const UiRect& b = button->canvasRect();
  if (b.x + b.width > v.x + v.width + 1.0f && !scrolledRight_)
    MissionMoveRight();
  else if (b.x < v.x - 1.0f && scrolledRight_)
    MissionMoveLeft();
}

}  // namespace ks
