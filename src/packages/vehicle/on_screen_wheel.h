#pragma once
// An on-screen steering wheel turned by dragging round its centre. Clockwise steers right;
// `maximumSteeringAngle` either way is full lock (input ±1). Let go, it turns back to the middle
// at `returnSpeed`. The object's own image turns with it (local z rotation, counter-clockwise
// positive as the canvas has y up).
#include "engine/core/math.h"
#include "engine/ui/ui_behaviour.h"

namespace ks::vehicle {

class OnScreenWheel : public UiBehaviour {
 public:
  float maximumSteeringAngle = 135.0f;  // degrees of wheel turn at full lock
  float returnSpeed = 540.0f;           // degrees per second back to the middle; 0 or less: at once
  float input = 0.0f;                   // -1 (full left) .. 1 (full right)

  float angle() const { return angle_; }  // degrees, clockwise positive
  bool isHeld() const { return held_; }

  bool HandlesPress() const override { return true; }
  bool HandlesDrag() const override { return true; }
  bool IsRaycastArea() const override { return true; }
  void OnPointerDown(const PointerEventData& e) override;
  void OnBeginDrag(const PointerEventData& e) override { Follow(e.position); }
  void OnDrag(const PointerEventData& e) override { Follow(e.position); }
  void OnPointerUp(const PointerEventData&) override { held_ = false; }
  void OnDisable() override;
  void Update() override;

 private:
  // The pointer's bearing from the wheel's centre (window pixels, so clockwise on screen), or
  // false when it sits too near the centre to tell.
  bool Bearing(Vec2 windowPoint, float& degrees) const;
  void Follow(Vec2 windowPoint);
  void SetAngle(float degrees);

  float angle_ = 0.0f;
  float lastBearing_ = 0.0f;
  bool haveBearing_ = false;
  bool held_ = false;
};

}  // namespace ks::vehicle
