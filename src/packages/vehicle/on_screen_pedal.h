#pragma once
// An on-screen pedal or arrow: reads 1 while a finger or the mouse is held on it and 0
// otherwise. A press that slides off the pedal keeps it down until the release, as a foot
// would.
#include "engine/ui/ui_behaviour.h"

namespace ks::vehicle {

class OnScreenPedal : public UiBehaviour {
 public:
  float input = 0.0f;

  bool isPressed() const { return input > 0.0f; }

  bool HandlesPress() const override { return true; }
  // Pedals are often drawn by a parent's art; the rectangle alone takes the touch.
  bool IsRaycastArea() const override { return true; }
  void OnPointerDown(const PointerEventData&) override;
  void OnPointerUp(const PointerEventData&) override;
  void OnDisable() override;
};

}  // namespace ks::vehicle
