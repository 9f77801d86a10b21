// The drive controller's clocks: the level timer it forwards to, and the play-time account that
// adds the seconds played to "GameTime" every 20 s and makes the play-time achievements available.
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/engine.h"
#include "engine/ui/text.h"
#include "game/drive/game_play_script.h"
#include "game/drive/timer_script.h"
#include "game/progress/database_manager.h"
#include "game/progress/keys.h"
#include "game/rewards/data_gp.h"
#include "support/game_services.h"

namespace ks {
namespace {

constexpr double kFrame = 0.02;

// A drive controller with its level timer beside it on the same object and the timer's display
// (the label's parent); no taxi, so only the clocks are at work.
class PlayTimeTest : public ::testing::Test {
 protected:
  PlayTimeTest() : prefs(test::InstallPrefs(engine)) {}

  void Start(bool withTimer = true) {
    {
      Engine::ConstructionScope scope(engine);
      engine.CreateObject("DatabaseManager").AddComponent<DatabaseManager>();
      engine.CreateObject("Data_GP").AddComponent<Data_GP>();
      display = &engine.CreateObject("TimerDisplay");
      label = &engine.CreateObject("TimeText", display).AddComponent<Text>();
      GameObject& root = engine.CreateObject("GamePlay");
      drive = &root.AddComponent<GamePlayScript>();
      if (withTimer) {
        timer = &root.AddComponent<TimerScript>();
        timer->timeText = label;
      }
    }
    engine.Step(kFrame);
    startedAt = drive->startTime;
  }
  void Seconds(double s) { engine.RunFrames(static_cast<int>(s / kFrame + 0.5), kFrame); }
  int GameTime() const { return prefs.GetInt(keys::GameTime); }

  Engine engine;
  Preferences& prefs;
  GamePlayScript* drive = nullptr;
  TimerScript* timer = nullptr;
  GameObject* display = nullptr;
  Text* label = nullptr;
  int startedAt = 0;
};

TEST_F(PlayTimeTest, TheControllerDrivesTheTimerBesideIt) {
  Start();
  drive->StartTimer(31.0f);
  EXPECT_TRUE(display->activeSelf());
  EXPECT_FALSE(timer->stop);
  Seconds(0.5);
  drive->StopTimer(true);  // halted, still on screen
  EXPECT_TRUE(timer->stop);
  EXPECT_TRUE(display->activeSelf());
  Seconds(5.0);
  EXPECT_NEAR(timer->timeVal, 30.5f, 1e-3f);

  drive->ResumeTimer();
  engine.Step(kFrame);
  EXPECT_EQ(label->text, "0 : 30");
  Seconds(10.0);
  EXPECT_EQ(label->text, "0 : 20");

  drive->StopTimer(false);  // the drop-off: halted and hidden
  EXPECT_FALSE(display->activeSelf());
}

TEST_F(PlayTimeTest, WithoutATimerTheForwardsAreReportedOnce) {
  Start(/*withTimer*/ false);
  drive->StartTimer(60.0f);
  drive->ResumeTimer();
  drive->StopTimer(false);
  EXPECT_EQ(engine.log().Count("GamePlayScript: no TimerScript on the drive controller's object set"), 1);
}

TEST_F(PlayTimeTest, EveryTwentySecondsThePlayedTimeIsAddedToTheTotal) {
  prefs.SetInt(keys::GameTime, 100);
  Start();
  Seconds(19.5);
  EXPECT_EQ(GameTime(), 100);
  Seconds(1.0);
  EXPECT_EQ(GameTime(), 120);
  EXPECT_EQ(drive->thisTime, 20);
  EXPECT_EQ(drive->gameTime, 120);
  Seconds(41.0);
  // Each account adds what was played since the one before, so nothing is lost between them.
  EXPECT_EQ(GameTime(), 100 + drive->startTime - startedAt);
  EXPECT_GE(GameTime(), 160);
  EXPECT_LE(GameTime(), 161);
}

TEST(PlayTimeAccount, AchievementsBecomeAvailableAtTheAccountThatCrossesTheirMark) {
  struct Case {
    int before;
    bool claimed1, claimed3;
    int available1, available3;
  };
  const std::vector<Case> cases = {
      {570, false, false, 0, 0},  // 590 after the account: not yet
      {580, false, false, 1, 0},  // exactly 600
      {590, true, false, 0, 0},   // already claimed
      {1179, false, false, 1, 0}, {1180, false, false, 1, 1}, {1190, true, false, 0, 1},
  };
  for (const Case& c : cases) {
    Engine e;
    Preferences& p = test::InstallPrefs(e);
    p.SetInt(keys::GameTime, c.before);
    p.SetInt(keys::AchievementClaimed(1), c.claimed1);
    p.SetInt(keys::AchievementClaimed(3), c.claimed3);
    GamePlayScript* d = nullptr;
    {
      Engine::ConstructionScope scope(e);
      e.CreateObject("DatabaseManager").AddComponent<DatabaseManager>();
      d = &e.CreateObject("GamePlay").AddComponent<GamePlayScript>();
    }
    e.RunFrames(static_cast<int>(19.5 / kFrame), kFrame);
    EXPECT_EQ(p.GetInt(keys::AchievementAvailable(1)), 0) << c.before << " before the account";
    EXPECT_EQ(p.GetInt(keys::AchievementAvailable(3)), 0) << c.before << " before the account";
    e.RunFrames(static_cast<int>(1.0 / kFrame), kFrame);
    EXPECT_EQ(d->gameTime, c.before + 20) << c.before;
    EXPECT_EQ(p.GetInt(keys::AchievementAvailable(1)), c.available1) << c.before;
    EXPECT_EQ(p.GetInt(keys::AchievementAvailable(3)), c.available3) << c.before;
  }
}

TEST_F(PlayTimeTest, WithTheLongestAchievementClaimedTheAccountRunsOnce) {
  prefs.SetInt(keys::GameTime, 2000);
  prefs.SetInt(keys::AchievementClaimed(3), 1);
  Start();
  Seconds(21.0);
  EXPECT_EQ(GameTime(), 2020);
  Seconds(120.0);
  EXPECT_EQ(GameTime(), 2020);
}

TEST_F(PlayTimeTest, TimeSpentPausedIsNotAdded) {
  Start();
  Seconds(10.0);
  drive->Pause();
  Seconds(60.0);
  EXPECT_EQ(GameTime(), 0);
  drive->Resume();
  Seconds(9.5);
  EXPECT_EQ(GameTime(), 0);
  Seconds(1.0);
  EXPECT_EQ(GameTime(), 20);
}

}  // namespace
}  // namespace ks
