#pragma once
// The single entry point for rewarded videos. Until the ad networks are built in, the video is
// the game's own short full-screen card: a dark panel with the cab company's line and a
// countdown of real seconds (so it runs while the drive is paused), after which the reward is
// paid through the dispatcher, on a later frame than the request, and the card goes away.
// Its Skip button (or Esc, or the pad's B) ends it unpaid. Each outcome has its log line and
// its toast, on the controller's own canvas above every screen. Made once in the first scene;
// it survives every scene change.
//
//   Data_GP::AdType = 5;                      // what the video pays for
//   RewardedAdsController::ShowRewardedAd();  // the reward arrives later, never inside this call
#include "engine/core/ref.h"
#include "engine/core/run_static.h"
#include "engine/scene/component.h"

namespace ks {

class Button;
class GameObject;
class Text;
namespace toast {
class Toast;
}

class RewardedAdsController : public Component {
 public:
  static constexpr float kVideoSeconds = 5.0f;  // real seconds
  // Above every other canvas of the game.
  static constexpr int kCardSortingOrder = 30000;
  static constexpr const char* kCardTitle = "Kerbside Cabs \u2014 ride with a smile";
  static constexpr const char* kPaidToast = "Reward hase added";
  static constexpr const char* kSkippedToast = "try again to get reward";
  static constexpr const char* kUnavailable = "Video ad not available at this time";

  // False when the settings turn rewarded videos off: every request then only says so.
  static inline RunStatic<bool> videosAvailable{true};

  // The first controller made in the run.
  static inline RunStatic<RewardedAdsController*> Instance{nullptr};

  // Plays a video on Instance (logs when there is none).
  static void ShowRewardedAd();

  // Plays a video on this controller; a request while one is playing is ignored.
  void ShowRewardedVideo();
  // Ends the playing video unpaid (the card's Skip button, Esc, pad B).
  void Skip();
  bool showing() const { return showing_; }
  // The card while a video plays (empty otherwise), and its Skip button.
  const Ref<GameObject>& card() const { return card_; }
  const Ref<Button>& skipButton() const { return skip_; }
  // The controller's toast, made with its first line (empty before).
  const Ref<toast::Toast>& toast() const { return toast_; }

  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  Routine PlayVideo();
  void BuildCard();
  void CloseCard();
  void Say(const char* line);

  bool showing_ = false;
  RoutineHandle video_;
  Ref<GameObject> card_;
  Ref<Text> countdown_;
  Ref<Button> skip_;
  Ref<toast::Toast> toast_;
};

}  // namespace ks
