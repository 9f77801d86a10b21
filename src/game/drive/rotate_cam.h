#pragma once
// A free orbit camera around a target: dragging turns it and the wheel brings it closer or
// further; left alone it circles slowly by itself. The drive shows it behind the level-complete
// screen.
#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace ks {

class GameObject;

class RotateCam : public Component {
 public:
  float x = 0.0f, y = 0.0f;  // yaw and pitch the orbit is heading for, degrees
  float dist = 0.0f;         // the smoothed distance
  Ref<GameObject> target;
  float distance = 10.0f;  // the distance it is heading for
  float xSpeed = 5.0f;     // degrees per unit of "Mouse X"; also the idle circling, degrees a second
  float ySpeed = 2.5f;
  float distSpeed = 10.0f;
  float yMinLimit = -20.0f;
  float yMaxLimit = 80.0f;
  float distMinLimit = 5.0f;
  float distMaxLimit = 50.0f;
  float orbitDamping = 4.0f;
  float distDamping = 4.0f;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void FixedUpdate() override;

  // `a` brought into [min, max] by whole turns where it can be, else the nearer limit.
  static float ClampAngle(float a, float min, float max);

 private:
  void TakeCurrentAngles();
  bool started_ = false;
};

}  // namespace ks
