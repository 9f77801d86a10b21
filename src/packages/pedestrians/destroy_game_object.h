#pragma once
// The distance culler on a released passenger or a walker: every 2 s, while enabled, it switches
// the model's root object off when the model is more than `clearDistance` from the player's
// vehicle (Pedestrians::player), unless the model is marked as standing still.
#include "engine/scene/component.h"

namespace ks {

class DestroyGameObject : public Component {
 public:
  static constexpr float kCheckInterval = 2.0f;  // s
  float clearDistance = 150.0f;
  bool standingStill = false;

  void OnEnable() override;
  void OnDisable() override;
  void Check();
};

}  // namespace ks
