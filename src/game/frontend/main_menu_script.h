#pragma once
// The menu's second controller: the header with the coin and experience counters, the sound,
// music and graphics switches, the watch-videos panel, what back does (`BacktoMM`), the exit
// dialog, and the entries of the older level list and car picker.
#include "engine/core/ref.h"
#include "engine/core/run_static.h"
#include "engine/scene/component.h"

namespace ks {

class AudioSource;
class GameObject;

class MainMenuScript : public Component {
 public:
  static inline RunStatic<MainMenuScript*> _instance{nullptr};

  Ref<GameObject> _MMobject, _LSSobject, _COINSobject, _XPobject;
  Ref<AudioSource> mmSound, buttonClick;
  bool inLevelSelection = false;
  int unlockedLevels = 1;
  int totalCoins = 0, totalXP = 0;
  Ref<GameObject> settingsPannel, soundPannel, musicPannel, graphicPannel, selectionPannel, exitPannel, headerPannel,
      storePannel, watchVideoStore, purchasedialog;
  bool isMM = true;   // the main menu object is the screen in front
  bool ists = false;  // the watch-videos panel was opened over a screen back must return to
  bool isls = true;

  void Start() override;
  void OnDestroy() override;

  void InitializeCoins();
  void WatchVideoStore();
  void CarSelection();
  void Settings();
  void CloseSettings();
  void OpenStore();
  void PlayLevelSelection();
  void BacktoMM();
  void PlayLevel(int i);
  void MoreApps();
  void RateUs();
  void PrivacyPolicy();
  void GraphicSettingButton(int a);
  void SoundOff(GameObject& btn);
  void SoundOn(GameObject& btn);
  void MusicOff(GameObject& btn);
  void MusicOn(GameObject& btn);
  void OnExit(bool isQuit);
  void ButtonClickSound() {}
  void ShowAds() {}

  void InitializeSounds();
  void InitializeGraphicSettings();

 private:
  // Hides the header, does `change`, shows the header again.
  template <class F>
  void HeaderAround(F change);
  void OpenAddress(const std::string& address);
};

}  // namespace ks
