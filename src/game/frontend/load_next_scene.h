#pragma once
// In a city scene: adds the game-play scene on top, and when the drive starts hides the city's
// own camera and loading canvas and shows its environment.
#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace ks {

class GameObject;

class LoadNextScene : public Component {
 public:
  Ref<GameObject> Cam;        // the city scene's camera object
  Ref<GameObject> CanvasObj;  // its loading canvas
  Ref<GameObject> Env;        // the city's environment root

  void Start() override;
  Routine LoadEnvironment();
  void HideAssets();
};

}  // namespace ks
