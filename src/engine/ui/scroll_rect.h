#pragma once
// A scroll view: its content rectangle moves inside the viewport (which clips it) when dragged
// or scrolled with the wheel, and never further than its edges.
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_behaviour.h"

namespace ks {

class ScrollRect : public UiBehaviour {
 public:
  Event<Vec2> onValueChanged;  // the normalized position
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // this object's rectangle unless set
  bool horizontal = false;
  bool vertical = true;
  float scrollSensitivity = 40.0f;  // canvas units per wheel step

  // 0..1 on each axis; x 0 is the left end, y 1 the top (as last laid out).
  Vec2 normalizedPosition() const;
  RectTransform* viewRect() const;

  bool HandlesDrag() const override { return true; }
  bool HandlesScroll() const override { return true; }
  float DragThreshold() const override { return 8.0f; }
  void OnDrag(const PointerEventData& e) override;
  void OnScroll(Vec2 delta) override;

 private:
  // Moves the content by this many canvas units (y up), stopping at its edges.
  void MoveContent(Vec2 delta);
};

}  // namespace ks
