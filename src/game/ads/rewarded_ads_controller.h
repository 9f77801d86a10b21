#pragma once
// The single entry point for rewarded videos. Until the ad networks are built in, the video is
// the game's own short full-screen card: a dark panel with the cab company's line and a
// countdown of real seconds (so it runs while the drive is paused), after which the reward is
// paid through the dispatcher, on a later frame than the request, and the card goes away.
// Made once in the first scene; it survives every scene change.
//
//   Data_GP::AdType = 5;                      // what the video pays for
//   RewardedAdsController::ShowRewardedAd();  // the reward arrives later, never inside this call
#include "engine/core/ref.h"
#include "engine/core/run_static.h"
#include "engine/scene/component.h"

namespace ks {

class GameObject;
class Text;

class RewardedAdsController : public Component {
 public:
  static constexpr float kVideoSeconds = 3.0f;  // real seconds
  // Above every other canvas of the game.
  static constexpr int kCardSortingOrder = 30000;
  static constexpr const char* kCardTitle = "Kerbside Cabs \u2014 ride with a smile";

  // The first controller made in the run.
  static inline RunStatic<RewardedAdsController*> Instance{nullptr};

  // Plays a video on Instance (logs when there is none).
  static void ShowRewardedAd();

  // Plays a video on this controller; a request while one is playing is ignored.
  void ShowRewardedVideo();
  bool showing() const { return showing_; }
  // The card while a video plays (empty otherwise).
  const Ref<GameObject>& card() const { return card_; }

  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  Routine PlayVideo();
  void BuildCard();
  void CloseCard();

  bool showing_ = false;
  RoutineHandle video_;
  Ref<GameObject> card_;
  Ref<Text> countdown_;
};

}  // namespace ks
