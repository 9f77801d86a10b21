/*
 * Turns anchors, pivot, offset and size into a rectangle; changes mark UiSystem's layout dirty
 * through Moved, and reads go through Fresh so that layout runs first.
 */
#include "engine/ui/rect_transform.h"

#include "engine/scene/engine.h"
#include "engine/ui/ui_system.h"

namespace ks {

RectTransform& RectTransform::Stretch(Vec2 offsetMin, Vec2 offsetMax) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  pivot = {0.5f, 0.5f};
  // With a 200 by 100 parent at the origin, offsets (10, 20) and (-30, -40) give sizeDelta (-40,
  // -60) and anchoredPosition (-10, -10), which ComputeRect turns into x 10 to 170 and y 20 to 60.
  sizeDelta = offsetMax - offsetMin;
  anchoredPosition = (offsetMin + offsetMax) * 0.5f;
  return Moved();
}

void RectTransform::Fresh() const {
  if (UiSystem* ui = engine().Get<UiSystem>()) ui->EnsureLayout();
}

RectTransform& RectTransform::Moved() {
  if (UiSystem* ui = engine().Get<UiSystem>()) ui->MarkLayoutDirty();
  return *this;
}

UiRect RectTransform::rect() const {
  Fresh();
  return {-pivot.x * canvasRect_.width, -pivot.y * canvasRect_.height, canvasRect_.width, canvasRect_.height};
}

UiRect RectTransform::ComputeRect(const UiRect& parent) const {
  const Vec2 lo = parent.min() + anchorMin * parent.size();
  const Vec2 hi = parent.min() + anchorMax * parent.size();
  const Vec2 size = (hi - lo) + sizeDelta;
  const Vec2 pivotAt = lo + (hi - lo) * pivot + anchoredPosition;
  const Vec2 origin = pivotAt - size * pivot;
  return {origin.x, origin.y, size.x, size.y};
}

}  // namespace ks
