#include "game/rewards/screens/store_handler.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"

namespace ks {
namespace {

constexpr double kFrame = 0.1 / 6.0;  // six frames a step

struct SlideFixture : ::testing::Test {
  Engine engine;
  GameObject& root = engine.CreateObject("Store");
  RectTransform& strip = engine.CreateObject("Strip", &root).AddComponent<RectTransform>();
  Button& left = engine.CreateObject("Left", &root).AddComponent<Button>();
  Button& right = engine.CreateObject("Right", &root).AddComponent<Button>();
  StoreHandler& handler = MakeHandler();

  StoreHandler& MakeHandler() {
    StoreHandler& h = root.AddComponent<StoreHandler>();
    h.left = &left;
    h.right = &right;
    h.storePannel = &strip.gameObject();
    strip.SetPosition({StoreHandler::kFirstPageX, 0.0f});
    return h;
  }
  // The strip's x at each step until the slide ends (and a second more); the steps come 0.1 s
  // apart in real time, give or take a frame.
  std::vector<int> Steps() {
    std::vector<int> xs;
    double last = engine.time().unscaledTime;
    for (int frame = 0; frame < 6 * 20; ++frame) {
      const float before = strip.anchoredPosition.x;
      engine.Step(kFrame);
      if (strip.anchoredPosition.x == before) continue;
      xs.push_back(static_cast<int>(strip.anchoredPosition.x));
      EXPECT_NEAR(engine.time().unscaledTime - last, StoreHandler::kStepSeconds, kFrame + 1e-6);
      last = engine.time().unscaledTime;
    }
    return xs;
  }
};

TEST_F(SlideFixture, LeftThenRightVisitEveryStepAndLeaveOneArrowLive) {
  engine.Step(kFrame);  // Start binds the arrows
  left.Press();
  EXPECT_EQ(Steps(), (std::vector<int>{-1500, -1300, -1100, -900, -700, -500, -300, -100}));
  EXPECT_FALSE(left.interactable);
  EXPECT_TRUE(right.interactable);
  EXPECT_TRUE(engine.log().Contains("Move Left"));

  right.Press();
  // The first step sets 0 (the strip shows 0 after −100), then on to −1400.
  EXPECT_EQ(Steps(), (std::vector<int>{0, -200, -400, -600, -800, -1000, -1200, -1400}));
  EXPECT_TRUE(left.interactable);
  EXPECT_FALSE(right.interactable);
  EXPECT_TRUE(engine.log().Contains("Move Right"));
}

TEST_F(SlideFixture, APressMidSlideStopsTheRunningSlide) {
  engine.Step(kFrame);
  handler.MoveRight();
  for (int i = 0; i < 6 * 4 && strip.anchoredPosition.x != -400.0f; ++i) engine.Step(kFrame);  // 0, −200, −400
  ASSERT_EQ(strip.anchoredPosition.x, -400.0f);
  ASSERT_TRUE(handler.sliding());
  handler.MoveLeft();
  // The stopped slide would have ended (and said so) five steps on, in the middle of this one.
  for (int i = 0; i < 6 * 8 && strip.anchoredPosition.x != -500.0f; ++i) engine.Step(kFrame);
  ASSERT_EQ(strip.anchoredPosition.x, -500.0f);
  EXPECT_TRUE(handler.sliding());
  EXPECT_TRUE(right.interactable && left.interactable) << "the arrows change only when the slide ends";
  const std::vector<int> xs = Steps();
  EXPECT_EQ(xs, (std::vector<int>{-300, -100})) << "the stopped slide must not keep moving the strip";
  EXPECT_FALSE(left.interactable);
  EXPECT_TRUE(right.interactable);
}

TEST_F(SlideFixture, SlidesOnAPausedGame) {
  engine.time().timeScale = 0.0f;
  engine.Step(kFrame);
  handler.MoveRight();
  for (int i = 0; i < 6 * 10; ++i) engine.Step(kFrame);
  EXPECT_EQ(strip.anchoredPosition.x, StoreHandler::kSecondPageX);
  EXPECT_FALSE(handler.sliding());
}

}  // namespace
}  // namespace ks
