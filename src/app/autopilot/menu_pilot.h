#pragma once
// The autopilot's hands in the front end: it answers each screen as a player with the keys
// would, moving the focus to the button it wants and pressing it. Accept on the consent screen,
// Close on the daily calendar (the prize is the player's to claim), Play, then Career when it is
// bought or else Free, then on with the taxi on show. It never opens a web page and never quits.
// A screen still in front after `stuckAfter` seconds of game time ends the run.
#include <string>

#include "engine/core/ref.h"

namespace ks {
class Button;
class Engine;
class GameObject;
class Selectable;
}  // namespace ks

namespace ks::autopilot {

class MenuPilot {
 public:
  explicit MenuPilot(Engine& engine, double stuckAfter = 30.0) : engine_(engine), stuckAfter_(stuckAfter) {}

  // One frame at game time `clock`: true while a front-end screen is in front.
  bool Tick(double clock);
  // "autopilot: stuck on NAME" once a screen was not left in time; empty until then.
  const std::string& failure() const { return failure_; }

 private:
  struct Aim {
    GameObject* screen = nullptr;
    Button* button = nullptr;
  };
  Aim Choose() const;
  // One key towards pressing `button`; true when it was pressed.
  bool Reach(Button& button);

  Engine& engine_;
  double stuckAfter_;
  Ref<GameObject> screen_;
  double screenSince_ = 0.0;
  double nextPress_ = 0.0;
  Ref<Selectable> lastFocus_;
  bool sideways_ = false;  // the last move along one axis went nowhere: try the other
  std::string failure_;
};

}  // namespace ks::autopilot
