#pragma once
// The drive's visible countdown: shown while a passenger rides or a mission runs, counting down
// in game time; at zero it simply disappears and the level goes on.
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace ks {

class GameObject;
class Text;

// Whole seconds (toward zero) as the drive's clocks show them: "m : ss".
std::string MinuteSeconds(float time);

class TimerScript : public Component {
 public:
  float timeVal = 15.0f;  // seconds left
  bool stop = true;       // halted
  Ref<Text> timeText;     // its parent object is the timer display that is shown and hidden
  bool once = false;      // the countdown reached zero and was stopped
  LazyClip tickSound;     // kept for the scene; never played
  int minutes = 0;        // the last values written to the label
  int seconds = 0;
  // Cards that hold the drive (the objective, a new passenger's panel): the clock waits while
  // one shows, so reading a card never costs the player time.
  std::vector<Ref<GameObject>> waitWhileShown;

  void Update() override;

  void StartTimer(float time);
  void StartTimer();
  void StopTimer(bool showTimer);
  std::string ToMinuteSeconds(float time);

 private:
  void ShowDisplay(bool shown);
  bool Waiting() const;
};

}  // namespace ks
