#pragma once
// An invisible rectangle that reports the pointer pressed, dragged and released over it, with
// deltas in window pixels: the garage and drive cameras orbit with it.
#include "engine/core/event.h"
#include "engine/ui/ui_behaviour.h"

namespace ks {

class DragArea : public UiBehaviour {
 public:
  Event<Vec2> onPointerDown;  // position
  Event<Vec2, Vec2> onDrag;   // position, delta since the last drag event
  Event<Vec2> onPointerUp;    // position
  bool isPressed() const { return pressed_; }

  bool HandlesPress() const override { return true; }
  bool HandlesDrag() const override { return true; }
  bool IsRaycastArea() const override { return true; }
  void OnPointerDown(const PointerEventData& e) override {
    pressed_ = true;
    onPointerDown.Invoke(e.position);
  }
  void OnDrag(const PointerEventData& e) override { onDrag.Invoke(e.position, e.delta); }
  void OnPointerUp(const PointerEventData& e) override {
    pressed_ = false;
    onPointerUp.Invoke(e.position);
  }
  void OnDisable() override { pressed_ = false; }

 private:
  bool pressed_ = false;
};

}  // namespace ks
