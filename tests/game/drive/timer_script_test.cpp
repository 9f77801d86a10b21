#include "game/drive/timer_script.h"

#include <gtest/gtest.h>

#include "engine/scene/engine.h"
#include "engine/ui/text.h"

namespace ks {
namespace {

constexpr double kFrame = 1.0 / 60;

// Members are initialised in the order they are declared, so the engine must stay first and the
// display must precede its label.
struct TimerFixture : ::testing::Test {
  Engine e;
  GameObject& display = e.CreateObject("TimerDisplay");
  Text& label = e.CreateObject("TimeText", &display).AddComponent<Text>();
  TimerScript& timer = e.CreateObject("GamePlayScript").AddComponent<TimerScript>();
  void SetUp() override {
    timer.timeText = &label;
    e.Step(kFrame);
  }
};

TEST_F(TimerFixture, StartsHaltedAndAStopWithoutShowingHidesTheDisplay) {
  EXPECT_TRUE(timer.stop);
  EXPECT_FLOAT_EQ(timer.timeVal, 15.0f);
  e.RunFrames(60);
  EXPECT_FLOAT_EQ(timer.timeVal, 15.0f);
  timer.StopTimer(false);
  EXPECT_FALSE(display.activeSelf());
}

// One frame takes 240 s to about 239.98, which is cut to 3 : 59. After 239 s more about 0.98 s is
// left, so the label already reads zero while the display is still up.
TEST_F(TimerFixture, RideTimerReadsJustUnderItsStartOnTheFirstFrameAndHidesAtZero) {
  timer.StartTimer(240.0f);
  EXPECT_TRUE(display.activeSelf());
  e.Step(kFrame);
  EXPECT_EQ(label.text, "3 : 59");
  e.RunFrames(239 * 60);  // 239 s on: about a second left
  EXPECT_EQ(label.text, "0 : 00");
  EXPECT_TRUE(display.activeSelf());
  e.RunFrames(60);
  EXPECT_FALSE(display.activeSelf());
  EXPECT_TRUE(timer.stop);
  EXPECT_TRUE(timer.once);
  const float left = timer.timeVal;
  e.RunFrames(60);
  EXPECT_FLOAT_EQ(timer.timeVal, left);  // halted, nothing else happens
}

// Thirty frames leave 30.5 s, and the 120 halted frames take nothing from it.
TEST_F(TimerFixture, ResumingCountsOnFromWhatWasLeft) {
  timer.StartTimer(31.0f);
  e.RunFrames(30);  // 0.5 s
  timer.StopTimer(true);
  EXPECT_TRUE(display.activeSelf());
  e.RunFrames(120);
  EXPECT_NEAR(timer.timeVal, 30.5f, 1e-3f);
  timer.StartTimer();
  e.Step(kFrame);
  EXPECT_EQ(label.text, "0 : 30");
  EXPECT_FALSE(timer.once);
}

TEST_F(TimerFixture, WaitsWhileACardShowsAndCountsOnOnceItCloses) {
  GameObject& objective = e.CreateObject("Objective");
  GameObject& passenger = e.CreateObject("ClientPanel");
  passenger.SetActive(false);
  timer.waitWhileShown = {&objective, &passenger};
  timer.StartTimer(60.0f);
  e.RunFrames(180);
  EXPECT_FLOAT_EQ(timer.timeVal, 60.0f) << "behind the objective card";
  objective.SetActive(false);
  e.RunFrames(60);
  EXPECT_NEAR(timer.timeVal, 59.0f, 0.05f);
  passenger.SetActive(true);
  e.RunFrames(120);
  EXPECT_NEAR(timer.timeVal, 59.0f, 0.05f) << "behind the passenger's panel";
}

TEST_F(TimerFixture, StandsStillWhileTimeDoes) {
  timer.StartTimer(100.0f);
  e.time().timeScale = 0.0f;
  e.RunFrames(600);
  EXPECT_FLOAT_EQ(timer.timeVal, 100.0f);
  e.time().timeScale = 0.00001f;  // the pause screen's scale
  // Ten real seconds at this scale amount to only 0.0001 s of countdown.
  e.RunFrames(600);
  EXPECT_GT(timer.timeVal, 99.99f);
}

// Fractions are dropped, so 125.7 gives 2 minutes and 5 seconds, and a negative time reads as
// zero.
TEST_F(TimerFixture, LabelTextTable) {
  struct Case {
    float time;
    const char* text;
  };
  for (Case c : {Case{600.0f, "10 : 00"}, Case{125.7f, "2 : 05"}, Case{59.99f, "0 : 59"}, Case{70.0f, "1 : 10"},
                 Case{9.5f, "0 : 09"}, Case{-0.4f, "0 : 00"}}) {
    EXPECT_EQ(timer.ToMinuteSeconds(c.time), c.text) << c.time;
  }
  timer.ToMinuteSeconds(125.7f);
  EXPECT_EQ(timer.minutes, 2);
  EXPECT_EQ(timer.seconds, 5);
}

}  // namespace
}  // namespace ks
