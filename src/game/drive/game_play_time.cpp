// The drive's two clocks: the visible level timer (a TimerScript beside this controller) and the
// play-time account that adds the seconds played to the stored total every 20 s.
#include "engine/platform/preferences.h"
#include "engine/scene/engine.h"
#include "game/drive/game_play_script.h"
#include "game/drive/level_run.h"
#include "game/drive/timer_script.h"
#include "game/progress/keys.h"

namespace ks {

namespace {

constexpr int kAccountEvery = 20;  // one-second waits between two accounts
constexpr int kPlayTimeAchievement = 1, kLongPlayTimeAchievement = 3;
constexpr int kPlayTimeSeconds = 600, kLongPlayTimeSeconds = 1200;

// Whole seconds of game time: a paused drive barely moves it, a failed one not at all.
int GameSeconds(Engine& e) { return static_cast<int>(e.time().time); }

}  // namespace

// A mission's clock is the level timer: a ride's start or end does not touch it.
void GamePlayScript::StartTimer(float timer) {
  if (levelRun && levelRun->OwnsClock()) return;
  TimerScript* clock = gameObject().GetComponent<TimerScript>();
  if (Missing(clock != nullptr, "TimerScript on the drive controller's object")) return;
  clock->StartTimer(timer);
}

void GamePlayScript::ResumeTimer() {
  TimerScript* clock = gameObject().GetComponent<TimerScript>();
  if (Missing(clock != nullptr, "TimerScript on the drive controller's object")) return;
  clock->StartTimer();
}

void GamePlayScript::StopTimer(bool done) {
  if (levelRun && levelRun->OwnsClock()) return;
  TimerScript* clock = gameObject().GetComponent<TimerScript>();
  if (Missing(clock != nullptr, "TimerScript on the drive controller's object")) return;
  clock->StopTimer(done);
}

Routine GamePlayScript::ChekcTime() {
  Preferences* prefs = engine().Get<Preferences>();
  if (Missing(prefs != nullptr, "preferences service")) co_return;
  // Once the longest play-time achievement is claimed there is nothing left to earn, so the
  // account that is under way is the drive's last.
  do {
    for (int i = 0; i < kAccountEvery; ++i) co_await Wait(waitObj);
    CalculateGameTime();
  } while (prefs->GetInt(keys::AchievementClaimed(kLongPlayTimeAchievement)) == 0);
}

void GamePlayScript::CalculateGameTime() {
  Preferences* prefs = engine().Get<Preferences>();
  if (Missing(prefs != nullptr, "preferences service")) return;
  thisTime = GameSeconds(engine()) - startTime;
  gameTime = prefs->GetInt(keys::GameTime) + thisTime;
  prefs->SetInt(keys::GameTime, gameTime);
  if (prefs->GetInt(keys::AchievementClaimed(kPlayTimeAchievement)) == 0 && gameTime >= kPlayTimeSeconds)
    prefs->SetInt(keys::AchievementAvailable(kPlayTimeAchievement), 1);
  if (prefs->GetInt(keys::AchievementClaimed(kLongPlayTimeAchievement)) == 0 && gameTime >= kLongPlayTimeSeconds)
    prefs->SetInt(keys::AchievementAvailable(kLongPlayTimeAchievement), 1);
  startTime = GameSeconds(engine());
}

}  // namespace ks
