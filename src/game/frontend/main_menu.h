#pragma once
// The main panel's controller: play, store, settings, rate, more games, privacy and quit, the
// mode panel's way back, the mode choice (free or career), the daily prizes and the menu's
// music. The header it writes the balance into is the one MainMenuScript keeps.
#include <array>
#include <string>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/run_static.h"
#include "engine/scene/component.h"

namespace ks {

class Button;
class DailyRewards;
class GameObject;
class Text;

class MainMenu : public Component {
 public:
  static inline RunStatic<MainMenu*> instance{nullptr};

  Ref<GameObject> mainPanel, modePanel, vehicleSelectionPanel, storePanel, settingsPanel, quitPanel;
  Ref<Text> coinsText;
  // The calendar whose claims pay the prizes, and the box that tells the player what they won
  // (its label is typed out by an AutoText).
  Ref<DailyRewards> dailyRewards;
  Ref<GameObject> prizeBox;
  Ref<Text> prizeText;
  std::array<std::string, 7> prizeLines;  // what day 1–7 pays, in words
  Ref<GameObject> privacyPanel;           // the policy link and "Decline and quit"
  Ref<Button> careerLevelsButton;         // the numbered levels open once career is bought

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void Play();
  void OpenBikesPanel();
  // 0 free mode, 1 career mode: stored under "Mode", then on to the vehicle.
  void SelectMode(int i);
  void BackFromModeSelection();
  void OpenStore();
  void OpenSettings();
  void CloseSettings();
  void RateUs();
  void MoreGame();
  void Quit();
  void QuitYes();
  void QuitNo();
  void OpenPrivacy();
  void ClosePrivacy();
  void PrivacyPolicyLink();
  // Takes the consent back ("PPAccepted" "No") and quits.
  void DeclinePolicy();
  void OnClaimPrizeDailyRewards(int day);

 private:
  void Click();
  void RefreshCareerLevels();
  Subscription claims_;
};

}  // namespace ks
