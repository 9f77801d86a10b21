#pragma once
// A timed switch to the main menu: `time` seconds after it starts, "MainMenu" is loaded at once,
// replacing.
#include "engine/scene/component.h"

namespace ks {

class SceneSwitch_GP : public Component {
 public:
  int time = 0;   // whole seconds
  int scene = 0;  // kept for the scene's data

  void Start() override;
  void Switch();
};

}  // namespace ks
