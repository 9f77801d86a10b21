#include "game/ads/rewarded_ads_controller.h"

#include <gtest/gtest.h>

#include "engine/scene/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/rewards/data_gp.h"
#include "packages/toast/toast.h"

namespace ks {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kDoubleReward = 5;

// The engine comes first because the members after it are created in it.
struct VideoFixture : ::testing::Test {
  Engine engine;
  UiSystem& ui = InstallUi(engine);
  Data_GP& dispatcher = engine.CreateObject("Data_GP").AddComponent<Data_GP>();
  RewardedAdsController& controller =
      engine.CreateObject("RewardedAdsController").AddComponent<RewardedAdsController>();
  int paid = 0;
  int64_t paidOnFrame = -1;

  void SetUp() override {
    ui.SetWindowSize(1920, 1080);
    Data_GP::SetRewardHandler(kDoubleReward, [this] {
      ++paid;
      paidOnFrame = engine.time().frameCount;
    });
  }
  // The ad type is set before the request so that it matches the number the handler was registered
  // under.
  void Ask() {
    Data_GP::AdType = kDoubleReward;
    RewardedAdsController::ShowRewardedAd();
  }
  // Steps whole frames until `seconds` of real time have passed since the call.
  void RunRealSeconds(double seconds) {
    // Measured in unscaled time, so the loop also ends when timeScale is 0. The 1e-9 in the loop
    // keeps rounding in the summed steps from costing an extra frame.
    const double until = engine.time().unscaledTime + seconds;
    while (engine.time().unscaledTime + 1e-9 < until) engine.Step(kFrame);
  }
  // Null once the card is gone, so a test must assert on it before reading the text.
  Text* Countdown() {
    GameObject* card = controller.card().get();
    if (!card) return nullptr;
    std::vector<Text*> texts;
    card->GetComponentsInChildren(texts);
    for (Text* t : texts)
      if (t->gameObject().name == "Countdown") return t;
    return nullptr;
  }
};

class VideoAtTimeScale : public VideoFixture, public ::testing::WithParamInterface<float> {};

constexpr double kVideo = RewardedAdsController::kVideoSeconds;

TEST_P(VideoAtTimeScale, PaysOnceOnALaterFrameAfterFiveRealSeconds) {
  engine.time().timeScale = GetParam();
  engine.RunFrames(3);
  const int64_t askedOnFrame = engine.time().frameCount;
  Ask();
  EXPECT_EQ(paid, 0) << "paid inside the request";
  EXPECT_TRUE(controller.showing());
  ASSERT_TRUE(controller.card());

  RunRealSeconds(kVideo - 0.1);
  EXPECT_EQ(paid, 0);
  EXPECT_TRUE(controller.card());
  RunRealSeconds(0.2);
  EXPECT_EQ(paid, 1);
  EXPECT_GT(paidOnFrame, askedOnFrame);
  EXPECT_FALSE(controller.showing());
  EXPECT_EQ(engine.log().Count("The ad was successfully shown."), 1);
  ASSERT_TRUE(controller.toast());
  EXPECT_EQ(controller.toast()->current(), "Reward hase added");

  engine.Step(kFrame);  // the card goes at the end of its frame
  EXPECT_FALSE(controller.card());
  EXPECT_EQ(engine.FindObjectsOfType<Canvas>().size(), 1u) << "only the toast's canvas stays";
  RunRealSeconds(kVideo);
  EXPECT_EQ(paid, 1);
}

// Normal speed, almost stopped and fully paused: the video must take the same real time in each.
INSTANTIATE_TEST_SUITE_P(RealTime, VideoAtTimeScale, ::testing::Values(1.0f, 0.00001f, 0.0f));

TEST_F(VideoFixture, ARequestWhileTheCardIsUpIsIgnored) {
  Ask();
  RunRealSeconds(1.0);
  Ask();
  EXPECT_TRUE(engine.log().Contains("A rewarded video is already playing; the new request is ignored"));
  RunRealSeconds(kVideo - 0.5);
  EXPECT_EQ(paid, 1);
  RunRealSeconds(kVideo + 1.0);
  EXPECT_EQ(paid, 1) << "the ignored request must not pay later";

  // Once the card is gone, the next request plays again.
  Ask();
  RunRealSeconds(kVideo + 0.1);
  EXPECT_EQ(paid, 2);
}

TEST_F(VideoFixture, TheCardCountsDownAndCoversEveryOtherCanvas) {
  GameObject& hud = engine.CreateObject("Drive Canvas");
  hud.AddComponent<RectTransform>();
  hud.AddComponent<Canvas>().sortingOrder = 500;
  GameObject& button = engine.CreateObject("Pause", &hud);
  button.AddComponent<RectTransform>().Stretch();
  button.AddComponent<Image>();
  button.AddComponent<Button>();
  const Vec2 middle{960.0f, 540.0f};
  ASSERT_EQ(ui.Raycast(middle), &button);

  Ask();
  ASSERT_NE(Countdown(), nullptr);
  EXPECT_EQ(Countdown()->text, "5");
  std::vector<Text*> texts;
  controller.card()->GetComponentsInChildren(texts);
  bool titled = false;
  for (Text* t : texts) titled = titled || t->text == "Kerbside Cabs \u2014 ride with a smile";
  EXPECT_TRUE(titled);

  GameObject* hit = ui.Raycast(middle);
  ASSERT_NE(hit, nullptr);
  EXPECT_NE(hit, &button);
  EXPECT_EQ(hit->GetComponentInParent<Canvas>(), controller.card()->GetComponent<Canvas>());
  const UiRect panel =
      controller.card()->transform().GetChild(0).gameObject().GetComponent<RectTransform>()->screenRect();
  EXPECT_EQ(panel, (UiRect{0, 0, 1920, 1080}));

  RunRealSeconds(1.05);
  EXPECT_EQ(Countdown()->text, "4");
  RunRealSeconds(3.0);
  EXPECT_EQ(Countdown()->text, "1");
  RunRealSeconds(1.0);
  engine.Step(kFrame);
  EXPECT_EQ(ui.Raycast(middle), &button);
}

TEST_F(VideoFixture, HidingTheControllerEndsTheVideoUnpaid) {
  Ask();
  RunRealSeconds(1.0);
  controller.gameObject().SetActive(false);
  RunRealSeconds(kVideo + 1.0);
  EXPECT_EQ(paid, 0);
  EXPECT_FALSE(controller.card());

  controller.gameObject().SetActive(true);
  controller.SetEnabled(false);  // a disabled component keeps its routines, so this must end it too
  EXPECT_FALSE(controller.showing());
  controller.SetEnabled(true);
  Ask();
  RunRealSeconds(1.0);
  controller.SetEnabled(false);
  RunRealSeconds(kVideo + 1.0);
  EXPECT_EQ(paid, 0);
}

// Skip by its button, by Esc and by the pad's B (both reach the UI as Cancel), and a key meant for
// the screen beneath (an arrow) cannot take the focus away from the card.
class SkipBy : public VideoFixture, public ::testing::WithParamInterface<int> {};

TEST_P(SkipBy, EndsTheVideoUnpaidWithItsLineAndToast) {
  GameObject& screen = engine.CreateObject("Screen beneath");
  screen.AddComponent<RectTransform>();
  screen.AddComponent<Canvas>();
  GameObject& beneath = engine.CreateObject("Back", &screen);
  beneath.AddComponent<RectTransform>().SetSize({100.0f, 100.0f});
  beneath.AddComponent<Image>();
  Button& back = beneath.AddComponent<Button>();
  int backs = 0;
  back.onClick.AddListener([&backs] { ++backs; });
  Subscription onBack = ui.onBack.Subscribe([&backs] { ++backs; });

  Ask();
  RunRealSeconds(1.0);
  ASSERT_TRUE(controller.skipButton());
  ui.InjectKey(UiKey::Left);
  engine.Step(kFrame);
  EXPECT_EQ(ui.focused(), controller.skipButton().get());
  if (GetParam() == 0)
    controller.skipButton()->Press();
  else
    ui.InjectKey(UiKey::Cancel);
  EXPECT_FALSE(controller.showing());
  RunRealSeconds(kVideo + 1.0);
  EXPECT_EQ(paid, 0);
  EXPECT_EQ(backs, 0) << "the press went on to the screen beneath";
  EXPECT_EQ(engine.log().Count("The ad was skipped before reaching the end."), 1);
  EXPECT_EQ(engine.log().Count("Toast: try again to get reward"), 1);
  EXPECT_EQ(Data_GP::AdType.get(), kDoubleReward);
}

INSTANTIATE_TEST_SUITE_P(ButtonOrCancelKey, SkipBy, ::testing::Values(0, 1));

TEST_F(VideoFixture, VideosTurnedOffInTheSettingsOnlySaySo) {
  RewardedAdsController::videosAvailable = false;
  Ask();
  EXPECT_FALSE(controller.showing());
  RunRealSeconds(kVideo + 1.0);
  EXPECT_EQ(paid, 0);
  EXPECT_EQ(engine.log().Count("Toast: Video ad not available at this time"), 1);
}

// A second controller does not take over the instance, and it is not promoted when the first is
// destroyed: the instance becomes null.
TEST_F(VideoFixture, TheFirstControllerStaysTheInstance) {
  RewardedAdsController& second = engine.CreateObject("Copy").AddComponent<RewardedAdsController>();
  EXPECT_EQ(RewardedAdsController::Instance.get(), &controller);
  engine.Destroy(controller.gameObject());
  engine.Step(kFrame);
  EXPECT_EQ(RewardedAdsController::Instance.get(), nullptr);
  EXPECT_FALSE(second.showing());
}

TEST(RewardedAdsController, WithoutAControllerTheRequestIsLoggedAndPaysNothing) {
  Engine engine;
  engine.CreateObject("Data_GP").AddComponent<Data_GP>();
  int paid = 0;
  Data_GP::SetRewardHandler(2, [&paid] { ++paid; });
  Data_GP::AdType = 2;
  RewardedAdsController::ShowRewardedAd();
  // Frames are run after the refusal to show that the request is neither kept for later nor logged
  // again.
  engine.RunFrames(300);
  EXPECT_EQ(paid, 0);
  EXPECT_EQ(engine.log().Count("Video ad not available at this time"), 1);
}

}  // namespace
}  // namespace ks
