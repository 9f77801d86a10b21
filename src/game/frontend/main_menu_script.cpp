#include "game/frontend/main_menu_script.h"

#include <string>

#include "engine/platform/application.h"
#include "engine/platform/preferences.h"
#include "engine/render/renderer.h"
#include "engine/scene/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/frontend/loading_screen.h"
#include "game/frontend/menu_sound.h"
#include "game/frontend/scene_names.h"
#include "game/progress/database_manager.h"
#include "game/progress/game_constants.h"
#include "game/progress/keys.h"

namespace ks {

namespace {

void Show(const Ref<GameObject>& o, bool shown) {
  if (o) o->SetActive(shown);
}

int StoreCoins() { return DatabaseManager::instance ? DatabaseManager::instance->GetCoins() : 0; }

void SetFirstChildLabel(const Ref<GameObject>& o, int value) {
  if (!o || o->transform().childCount() == 0) return;
  if (Text* label = o->transform().GetChild(0).gameObject().GetComponent<Text>()) label->text = std::to_string(value);
}

// A switch panel: child 0 is the off look, child 1 the on look.
void ShowSwitch(GameObject& panel, bool on) {
  if (panel.transform().childCount() < 2) return;
  panel.transform().GetChild(0).gameObject().SetActive(!on);
  panel.transform().GetChild(1).gameObject().SetActive(on);
}

void ShowStoredSwitch(const Ref<GameObject>& panel, int value) {
  if (panel && (value == 0 || value == 1)) ShowSwitch(*panel, value == 1);
}

}  // namespace

template <class F>
void MainMenuScript::HeaderAround(F change) {
  Show(headerPannel, false);
  change();
  Show(headerPannel, true);
}

void MainMenuScript::Start() {
  engine().time().timeScale = 1.0f;
  _instance = this;
  InitializeCoins();
  InitializeSounds();
}

void MainMenuScript::OnDestroy() {
  if (_instance.get() == this) _instance = nullptr;
}

void MainMenuScript::InitializeCoins() {
  Show(_COINSobject, true);
  Show(_XPobject, true);
  const Preferences* prefs = engine().Get<Preferences>();
  if (!prefs) return;
  totalCoins = prefs->HasKey(keys::Coins) ? prefs->GetInt(keys::Coins, StoreCoins()) : StoreCoins();
  totalXP = prefs->HasKey(keys::TotalXP) ? prefs->GetInt(keys::TotalXP, StoreCoins()) : StoreCoins();
  SetFirstChildLabel(_COINSobject, totalCoins);
  SetFirstChildLabel(_XPobject, totalXP);
}

void MainMenuScript::WatchVideoStore() {
  isMM = true;
  ists = true;
  Show(watchVideoStore, true);
}

void MainMenuScript::CarSelection() {
  isMM = false;
  Show(selectionPannel, true);
}

void MainMenuScript::Settings() {
  HeaderAround([this] {
    InitializeSounds();
    InitializeGraphicSettings();
    isMM = false;
    Show(settingsPannel, true);
  });
}

void MainMenuScript::CloseSettings() { Show(settingsPannel, false); }

void MainMenuScript::OpenStore() {
  isMM = false;
  HeaderAround([this] { Show(storePannel, true); });
}

void MainMenuScript::PlayLevelSelection() {
  HeaderAround([this] {
    isMM = false;
    inLevelSelection = true;
    Show(_MMobject, false);
    Show(_LSSobject, true);
  });
}

void MainMenuScript::BacktoMM() {
  HeaderAround([this] {
    if (!isMM) {
      engine().log().Info("!isMM========");
      inLevelSelection = false;
      Show(_LSSobject, false);
      Show(_MMobject, true);
      Show(settingsPannel, false);
      Show(selectionPannel, false);
      Show(storePannel, false);
      Show(watchVideoStore, false);
      isMM = true;
    } else if (ists) {
      engine().log().Info("ists========");
      inLevelSelection = false;
      Show(purchasedialog, false);
      Show(_LSSobject, false);
      Show(_MMobject, false);
      Show(settingsPannel, false);
      Show(storePannel, false);
      Show(watchVideoStore, false);
      Show(selectionPannel, true);
      isMM = false;
      ists = false;
    } else {
      Show(exitPannel, true);
    }
  });
}

void MainMenuScript::PlayLevel(int) { LoadLevelWithLoadingScreen(engine(), scenes::GamePlay, scenes::LoadScreen); }

void MainMenuScript::OpenAddress(const std::string& address) {
  if (Application* app = engine().Get<Application>()) app->OpenURL(address);
}

void MainMenuScript::MoreApps() { OpenAddress(GameConstants::_MoreApps.get()); }
void MainMenuScript::RateUs() { OpenAddress(GameConstants::_RateUs.get()); }
void MainMenuScript::PrivacyPolicy() { OpenAddress(GameConstants::_PrivacyPolicy.get()); }

void MainMenuScript::GraphicSettingButton(int a) {
  if (Preferences* prefs = engine().Get<Preferences>()) prefs->SetInt(keys::GraphicVal, a);
  InitializeGraphicSettings();
}

void MainMenuScript::InitializeGraphicSettings() {
  const Preferences* prefs = engine().Get<Preferences>();
  const int value = prefs ? prefs->GetInt(keys::GraphicVal, 1) : 1;
  const int chosen = value == 0 ? 0 : value == 1 ? 1 : 2;
  if (graphicPannel) {
    for (int i = 0; i < 3 && i < graphicPannel->transform().childCount(); ++i)
      if (Button* b = graphicPannel->transform().GetChild(i).gameObject().GetComponent<Button>())
        b->interactable = i != chosen;
  }
  if (Renderer* renderer = engine().Get<Renderer>()) renderer->quality().SetQualityLevel(3 + chosen);
}

void MainMenuScript::InitializeSounds() {
  const Preferences* prefs = engine().Get<Preferences>();
  if (!prefs) return;
  ShowStoredSwitch(soundPannel, prefs->GetInt(keys::SoundVal, 1));
  ShowStoredSwitch(musicPannel, prefs->GetInt(keys::MusicVal, 1));
  ApplyChannelSwitches(engine());
}

void MainMenuScript::SoundOff(GameObject& btn) {
  ShowSwitch(btn, false);
  if (Preferences* prefs = engine().Get<Preferences>()) prefs->SetInt(keys::SoundVal, 0);
  ApplyChannelSwitches(engine());
}

void MainMenuScript::SoundOn(GameObject& btn) {
  ShowSwitch(btn, true);
  if (Preferences* prefs = engine().Get<Preferences>()) prefs->SetInt(keys::SoundVal, 1);
  ApplyChannelSwitches(engine());
}

void MainMenuScript::MusicOff(GameObject& btn) {
  ShowSwitch(btn, false);
  if (Preferences* prefs = engine().Get<Preferences>()) prefs->SetInt(keys::MusicVal, 0);
  ApplyChannelSwitches(engine());
}

void MainMenuScript::MusicOn(GameObject& btn) {
  ShowSwitch(btn, true);
  if (Preferences* prefs = engine().Get<Preferences>()) prefs->SetInt(keys::MusicVal, 1);
  ApplyChannelSwitches(engine());
}

void MainMenuScript::OnExit(bool isQuit) {
  if (isQuit) {
    QuitApplication(engine());
  } else {
    Show(exitPannel, false);
  }
}

}  // namespace ks
