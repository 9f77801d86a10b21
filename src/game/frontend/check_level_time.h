#pragma once
// A label that shows how long the last load took, and a button back to the first scene.
#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace ks {

class Text;

class CheckLevelTime : public Component {
 public:
  Ref<Text> LoadTimeText;

  void Start() override;
  void LoadAgain();
};

}  // namespace ks
