#include "game/frontend/main_menu.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/platform/application.h"
#include "engine/platform/preferences.h"
#include "engine/scene/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/ads/privacy_policy.h"
#include "game/frontend/daily_prize.h"
#include "game/frontend/main_menu_script.h"
#include "game/frontend/menu_sound.h"
#include "game/frontend/mode_numbers.h"
#include "game/progress/database_manager.h"
#include "game/progress/game_constants.h"
#include "game/progress/keys.h"
#include "game/progress/sound_manager.h"
#include "packages/dailyrewards/daily_rewards.h"

namespace ks {

namespace {

void Show(const Ref<GameObject>& o, bool shown) {
  if (o) o->SetActive(shown);
}

void SetMainInFront(bool inFront) {
  if (MainMenuScript* script = MainMenuScript::_instance) script->isMM = inFront;
}

Application* App(Engine& e) { return e.Get<Application>(); }

}  // namespace

void MainMenu::Awake() { instance = this; }

void MainMenu::OnDestroy() {
  if (instance.get() == this) instance = nullptr;
}

void MainMenu::Start() {
  engine().time().timeScale = 1.0f;
  ApplyMenuVolume(engine());
  ApplyChannelSwitches(engine());
  RefreshCareerLevels();
  if (coinsText && DatabaseManager::instance) coinsText->text = std::to_string(DatabaseManager::instance->GetCoins());
  if (SoundManager* sounds = SoundManager::instance;
      sounds && sounds->bgAudioSource && !sounds->bgAudioSource->isPlaying())
    sounds->bgAudioSource->Play();
}

void MainMenu::OnEnable() {
  if (dailyRewards) claims_ = dailyRewards->onClaimPrize.Subscribe([this](int day) { OnClaimPrizeDailyRewards(day); });
}

void MainMenu::OnDisable() { claims_.Reset(); }

void MainMenu::Click() {
  if (SoundManager* sounds = SoundManager::instance) sounds->PlayOneShotClip(sounds->buttonClickClip);
}

void MainMenu::Play() {
  Show(modePanel, true);
  Show(mainPanel, false);
  SetMainInFront(false);
  Click();
}

void MainMenu::OpenBikesPanel() {
  Show(modePanel, false);
  Show(vehicleSelectionPanel, true);
  Click();
}

void MainMenu::SelectMode(int i) {
  if (DatabaseManager* store = DatabaseManager::instance) store->SetCurrentMode(i);
  if (i == 0) GameConstants::currentMode = modes::kFree;
  if (i == 1) GameConstants::currentMode = modes::kCareer;
  Show(vehicleSelectionPanel, true);
  Show(modePanel, false);
  Click();
}

void MainMenu::BackFromModeSelection() {
  Show(modePanel, false);
  Show(mainPanel, true);
  Show(vehicleSelectionPanel, false);
  SetMainInFront(true);
  RefreshCareerLevels();
  Click();
}

void MainMenu::RefreshCareerLevels() {
  const Preferences* prefs = engine().Get<Preferences>();
  if (careerLevelsButton) careerLevelsButton->interactable = prefs && prefs->GetInt(keys::UnlockedCareerMode) != 0;
}

void MainMenu::OpenStore() {
  Show(storePanel, true);
  Click();
}

void MainMenu::OpenSettings() {
  Show(settingsPanel, true);
  Click();
}

void MainMenu::CloseSettings() {
  Show(settingsPanel, false);
  Click();
}

void MainMenu::RateUs() {
  if (Application* app = App(engine())) app->OpenURL("market://details?id=" + app->identifier());
  Click();
}

void MainMenu::MoreGame() {
  if (Application* app = App(engine()); app && DatabaseManager::instance)
    app->OpenURL(DatabaseManager::instance->moreGamesURL);
  Click();
}

void MainMenu::Quit() { Show(quitPanel, true); }

void MainMenu::QuitNo() { Show(quitPanel, false); }

void MainMenu::QuitYes() { QuitApplication(engine()); }

void MainMenu::OpenPrivacy() {
  Show(privacyPanel, true);
  Click();
}

void MainMenu::ClosePrivacy() {
  Show(privacyPanel, false);
  Click();
}

void MainMenu::PrivacyPolicyLink() { PrivacyPolicy::OpenPolicyPage(engine()); }

void MainMenu::DeclinePolicy() {
  // A decline must not leave consent stored: the next start asks again.
  if (Preferences* prefs = engine().Get<Preferences>()) prefs->SetString(keys::PPAccepted, "No");
  QuitYes();
}

void MainMenu::OnClaimPrizeDailyRewards(int day) {
  DatabaseManager* store = DatabaseManager::instance;
  const DailyPrize prize = PrizeForDay(day);
  if (!store || (prize.coins == 0 && prize.vehicles.empty())) return;
  PayPrize(prize, *store);
  if (prize.coins > 0 && coinsText) coinsText->text = std::to_string(store->GetCoins());
  if (prizeText) prizeText->text = "You won " + prizeLines[static_cast<size_t>(day - 1)] + "!";
  if (prizeBox) {
    // Shown again so its text types out afresh.
    prizeBox->SetActive(false);
    prizeBox->SetActive(true);
  }
}

}  // namespace ks
