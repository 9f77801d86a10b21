#pragma once
// The first scene's timed way on: `time` seconds after it starts, the scene at build index 1
// is loaded, replacing. It sits on the object the privacy step shows once the policy is
// accepted, so the delay starts then.
#include <string>

#include "engine/core/run_static.h"
#include "engine/scene/component.h"

namespace ks {

class SceneSwitch : public Component {
 public:
  int time = 0;   // whole seconds
  int scene = 0;  // kept for the scene's data; the switch goes to build index 1
  // A start the command line asked for (a drive, a city): this scene instead of build index 1.
  std::string sceneName;
  static inline RunStatic<float> loadTime{0.0f};  // never set by the game

  void Start() override;
  void Switch();
};

}  // namespace ks
