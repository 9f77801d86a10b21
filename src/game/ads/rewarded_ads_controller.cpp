#include "game/ads/rewarded_ads_controller.h"

#include <string>

#include "engine/scene/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/ads/ads_log.h"
#include "game/rewards/data_gp.h"
#include "packages/toast/toast.h"

namespace ks {

namespace {

Text& Label(Engine& e, GameObject& parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size, float fontSize,
            Vec4 color) {
  GameObject& o = e.CreateObject(name, &parent);
  o.AddComponent<RectTransform>().SetAnchor(anchor).SetPosition(position).SetSize(size);
  Text& t = o.AddComponent<Text>();
  t.fontSize = fontSize;
  t.color = color;
  t.alignment = TextAnchor::MiddleCenter;
  return t;
}

// The card's one button. It keeps the focus while the card is up, so Esc and the pad's B (which
// reach the focused button first) skip the video instead of going back on the screen beneath.
class SkipButton : public Button {
 public:
  bool OnCancel() override {
    Press();
    return true;
  }
  bool OnMove(MoveDirection) override { return true; }
};

}  // namespace

void RewardedAdsController::ShowRewardedAd() {
  if (RewardedAdsController* controller = Instance) {
    controller->ShowRewardedVideo();
  } else {
    AdsLog(kUnavailable);
  }
}

void RewardedAdsController::ShowRewardedVideo() {
  if (showing_) {
    engine().log().Info("A rewarded video is already playing; the new request is ignored");
    return;
  }
  if (!videosAvailable || !gameObject().activeInHierarchy()) {
    engine().log().Info(kUnavailable);
    if (gameObject().activeInHierarchy()) Say(kUnavailable);
    return;
  }
  showing_ = true;
  BuildCard();
  video_ = StartRoutine(PlayVideo());
}

Routine RewardedAdsController::PlayVideo() {
  // Each second is measured from the start, so frame lengths never add up to a longer video.
  const double start = engine().time().unscaledTime;
  for (int left = static_cast<int>(kVideoSeconds); left > 0; --left) {
    if (countdown_) countdown_->text = std::to_string(left);
    const double until = start + (kVideoSeconds - static_cast<float>(left - 1));
    co_await WaitRealtime(static_cast<float>(until - engine().time().unscaledTime));
  }
  CloseCard();
  engine().log().Info("The ad was successfully shown.");
  Data_GP::RewardedAdWatched();
  Say(kPaidToast);
}

void RewardedAdsController::Skip() {
  if (!showing_) return;
  StopRoutine(video_);
  CloseCard();
  engine().log().Info("The ad was skipped before reaching the end.");
  Say(kSkippedToast);
}

void RewardedAdsController::Say(const char* line) {
  if (!toast_) {
    Engine& e = engine();
    Engine::ConstructionScope scope(e);
    GameObject& canvasObject = e.CreateObject("Video Toast", &gameObject());
    canvasObject.AddComponent<RectTransform>();
    canvasObject.AddComponent<Canvas>().sortingOrder = kCardSortingOrder + 1;
    CanvasScaler& scaler = canvasObject.AddComponent<CanvasScaler>();
    scaler.referenceResolution = {1920.0f, 1080.0f};
    scaler.matchWidthOrHeight = 0.5f;
    toast_ = &toast::Toast::Build(e, canvasObject);
  }
  toast_->Show(line);
}

void RewardedAdsController::Update() {
  // Nothing beneath the card may take the focus while it is up.
  if (!skip_) return;
  if (UiSystem* ui = engine().Get<UiSystem>(); ui && ui->focused() != skip_.get()) {
    ui->SetFocus(skip_.get());
    ui->ShowFocus();
  }
}

void RewardedAdsController::BuildCard() {
  Engine& e = engine();
  Engine::ConstructionScope scope(e);
  GameObject& card = e.CreateObject("Rewarded Video", &gameObject());
  card.AddComponent<RectTransform>();
  Canvas& canvas = card.AddComponent<Canvas>();
  canvas.sortingOrder = kCardSortingOrder;
  CanvasScaler& scaler = card.AddComponent<CanvasScaler>();
  scaler.referenceResolution = {1920.0f, 1080.0f};
  scaler.matchWidthOrHeight = 0.5f;

  // The panel takes every pointer hit, so nothing below the video can be pressed meanwhile.
  GameObject& panel = e.CreateObject("Panel", &card);
  panel.AddComponent<RectTransform>().Stretch();
  Image& back = panel.AddComponent<Image>();
  back.color = {0.04f, 0.05f, 0.08f, 0.97f};

  GameObject& badge = e.CreateObject("Badge", &panel);
  badge.AddComponent<RectTransform>().SetAnchor({0.5f, 0.5f}).SetPosition({0.0f, 120.0f}).SetSize({1100.0f, 200.0f});
  Image& badgeFace = badge.AddComponent<Image>();
  if (UiSystem* ui = e.Get<UiSystem>()) badgeFace.sprite = ui->sprites().RoundedRect(32);
  badgeFace.type = Image::Type::Sliced;
  badgeFace.color = {1.0f, 0.82f, 0.15f, 1.0f};
  Text& title =
      Label(e, badge, "Title", {0.5f, 0.5f}, {0.0f, 0.0f}, {1060.0f, 180.0f}, 64.0f, {0.08f, 0.08f, 0.1f, 1.0f});
  title.text = kCardTitle;

  countdown_ = &Label(e, panel, "Countdown", {0.5f, 0.5f}, {0.0f, -140.0f}, {300.0f, 160.0f}, 120.0f, Vec4(1.0f));

  GameObject& skip = e.CreateObject("Skip", &panel);
  skip.AddComponent<RectTransform>()
      .SetAnchor({1.0f, 0.0f})
      .SetPivot({1.0f, 0.0f})
      .SetPosition({-60.0f, 60.0f})
      .SetSize({260.0f, 96.0f});
  Image& skipFace = skip.AddComponent<Image>();
  if (UiSystem* ui = e.Get<UiSystem>()) skipFace.sprite = ui->sprites().RoundedRect(24);
  skipFace.type = Image::Type::Sliced;
  skipFace.color = {0.3f, 0.32f, 0.38f, 1.0f};
  SkipButton& skipButton = skip.AddComponent<SkipButton>();
  skipButton.onClick.AddListener([this] { Skip(); });
  Label(e, skip, "Label", {0.5f, 0.5f}, {0.0f, 0.0f}, {240.0f, 90.0f}, 44.0f, Vec4(1.0f)).text = "Skip";
  skip_ = &skipButton;
  card_ = &card;
}

void RewardedAdsController::CloseCard() {
  showing_ = false;
  if (GameObject* card = card_.get()) engine().Destroy(*card);
  if (UiSystem* ui = engine().Get<UiSystem>(); ui && skip_ && ui->focused() == skip_.get()) ui->SetFocus(nullptr);
  card_.Reset();
  countdown_.Reset();
  skip_.Reset();
}

void RewardedAdsController::Awake() {
  if (Instance.get() == nullptr) Instance = this;
  engine().DontDestroyOnLoad(gameObject());
}

void RewardedAdsController::OnDisable() {
  // A hidden or disabled controller ends the video unwatched: it pays nothing.
  if (!showing_) return;
  StopRoutine(video_);
  engine().log().Info("The ad was skipped before reaching the end.");
  CloseCard();
}

void RewardedAdsController::OnDestroy() {
  if (Instance.get() == this) Instance = nullptr;
}

}  // namespace ks
