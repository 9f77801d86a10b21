#include "game/drive/timer_script.h"

#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/text.h"

namespace ks {

bool TimerScript::Waiting() const {
  for (const Ref<GameObject>& card : waitWhileShown)
    if (card && card->activeInHierarchy()) return true;
  return false;
}

void TimerScript::Update() {
  if (!stop && !Waiting()) {
    timeVal -= engine().time().deltaTime;
    const std::string label = ToMinuteSeconds(timeVal);
    if (timeText) timeText->text = label;
  }
  if (timeVal <= 0.0f && !once) {
    StopTimer(false);
    once = true;
  }
}

void TimerScript::StartTimer(float time) {
  timeVal = time;
  StartTimer();
}

void TimerScript::StartTimer() {
  // The time left is untouched, so this overload resumes a halted countdown.
  stop = false;
  once = false;
  ShowDisplay(true);
}

void TimerScript::StopTimer(bool showTimer) {
  stop = true;
  once = false;
  if (!showTimer) ShowDisplay(false);
}

std::string MinuteSeconds(float time) {
  // 65.9 gives 65, shown as "1 : 05".
  const int n = static_cast<int>(time);  // toward zero
  const int minutes = n / 60, seconds = n % 60;
  return std::to_string(minutes) + (seconds > 9 ? " : " : " : 0") + std::to_string(seconds);
}

std::string TimerScript::ToMinuteSeconds(float time) {
  const int n = static_cast<int>(time);
  minutes = n / 60;
  seconds = n % 60;
  return MinuteSeconds(time);
}

void TimerScript::ShowDisplay(bool shown) {
  if (!timeText) return;
  if (GameObject* display = timeText->gameObject().parent()) display->SetActive(shown);
}

}  // namespace ks
