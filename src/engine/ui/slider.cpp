/*
 * Holds a number and maps it to and from a position along the track. Pointer and key input both
 * end in Set, which clamps, rounds, stores, moves the visuals and then raises onValueChanged.
 * ApplyState repeats the visual update, so direct changes to the public range or direction fields
 * show up too.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/game_object.h"

namespace ks {

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0.0f;
  return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::Set(float v, bool notify) {
  // std::clamp needs ordered bounds, and minValue may be the larger one.
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  if (v == value_) return;
  value_ = v;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(v);
}

void Slider::SetFromPointer(Vec2 p) {
  if (!IsInteractable()) return;
  // The track is the handle's (or else the fill's) parent rectangle, or the slider's own.
  const RectTransform* track = gameObject().GetComponent<RectTransform>();
  for (const RectTransform* part : {handleRect.get(), fillRect.get()})
    if (part && part->gameObject().parent())
      if (auto* rt = part->gameObject().parent()->GetComponent<RectTransform>()) {
        track = rt;
        break;
      }
  if (!track) return;
  const UiRect& r = track->screenRect();
  // With a track at x 100, 200 wide, a pointer at 150 gives 0.25, or 0.75 once reversed.
  float t = horizontal() ? (r.width > 0 ? (p.x - r.x) / r.width : 0.0f)
                         : (r.height > 0 ? (r.y + r.height - p.y) / r.height : 0.0f);  // y down on screen
  t = std::clamp(t, 0.0f, 1.0f);
  if (reversed()) t = 1.0f - t;
  SetNormalizedValue(t);
}

bool Slider::OnMove(MoveDirection d) {
  const bool along = horizontal() ? (d == MoveDirection::Left || d == MoveDirection::Right)
                                  : (d == MoveDirection::Up || d == MoveDirection::Down);
  if (!along || !IsInteractable()) return false;
  // In a reversed slider Left or Down raises the value.
  const bool increase = (d == MoveDirection::Right || d == MoveDirection::Up) != reversed();
  const float step = wholeNumbers ? 1.0f : (maxValue - minValue) * 0.1f;
  SetValue(value_ + (increase ? step : -step));
  return true;
}

void Slider::ApplyState() {
  Selectable::ApplyState();
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  float t = normalizedValue();
  const int axis = horizontal() ? 0 : 1;
  if (RectTransform* fill = fillRect.get()) {
    Vec2 lo{0, 0}, hi{1, 1};
    // At t 0.25 the fill spans anchors 0 to 0.25, or 0.75 to 1 when reversed.
    if (reversed())
      lo[axis] = 1.0f - t;
    else
      hi[axis] = t;
    fill->anchorMin = lo;
    fill->anchorMax = hi;
  }
  if (RectTransform* handle = handleRect.get()) {
    Vec2 lo{0, 0}, hi{1, 1};
    const float at = reversed() ? 1.0f - t : t;
    // Equal anchors on this axis pin the handle to a point, while 0 to 1 on the other axis follows
    // the parent's extent.
    lo[axis] = hi[axis] = at;
    handle->anchorMin = lo;
    handle->anchorMax = hi;
  }
}

}  // namespace ks
