#pragma once
// The base of UI components that answer the pointer or keys. The UI service finds, for a hit,
// the nearest object up the tree whose behaviour handles presses, drags or scrolling, and calls
// these hooks; positions are window pixels (y down).
#include <string_view>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace ks {

enum class UiKey { Up, Down, Left, Right, Submit, Cancel, Backspace, Delete, Home, End };
enum class MoveDirection { Left, Right, Up, Down };

struct PointerEventData {
  Vec2 position{0.0f};
  Vec2 delta{0.0f};  // since the last pointer event
  Vec2 pressPosition{0.0f};
};

class UiBehaviour : public Component {
 public:
  virtual bool HandlesPress() const { return false; }
  virtual bool HandlesDrag() const { return false; }
  virtual bool HandlesScroll() const { return false; }
  // How far (window pixels) the pointer moves while down before a drag begins.
  virtual float DragThreshold() const { return 0.0f; }
  // Takes pointer hits on its rectangle without a graphic.
  virtual bool IsRaycastArea() const { return false; }

  virtual void OnPointerDown(const PointerEventData&) {}
  virtual void OnPointerUp(const PointerEventData&) {}
  virtual void OnPointerClick(const PointerEventData&) {}
  virtual void OnBeginDrag(const PointerEventData&) {}
  virtual void OnDrag(const PointerEventData&) {}
  virtual void OnEndDrag(const PointerEventData&) {}
  virtual void OnScroll(Vec2 /*delta*/) {}
};

}  // namespace ks
