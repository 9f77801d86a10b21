#include "engine/ui/scroll_rect.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"

namespace ks {

namespace {

// The range the content's low edge may take on one axis so that the viewport stays covered
// (content smaller than the viewport stays pinned at its start: left, or top).
Vec2 Range(float viewLo, float viewSize, float contentSize, bool pinHigh) {
  if (contentSize <= viewSize) {
    const float pinned = pinHigh ? viewLo + viewSize - contentSize : viewLo;
    return {pinned, pinned};
  }
  return {viewLo + viewSize - contentSize, viewLo};
}

}  // namespace

RectTransform* ScrollRect::viewRect() const {
  if (RectTransform* v = viewport.get()) return v;
  return gameObject().GetComponent<RectTransform>();
}

Vec2 ScrollRect::normalizedPosition() const {
  const RectTransform* c = content.get();
  const RectTransform* v = viewRect();
  if (!c || !v) return {0, 0};
  const UiRect& cr = c->canvasRect();
  const UiRect& vr = v->canvasRect();
  Vec2 out{0, 1};
  if (cr.width > vr.width) out.x = std::clamp((vr.x - cr.x) / (cr.width - vr.width), 0.0f, 1.0f);
  if (cr.height > vr.height) out.y = std::clamp((vr.y - cr.y) / (cr.height - vr.height), 0.0f, 1.0f);
  return out;
}

void ScrollRect::MoveContent(Vec2 delta) {
  RectTransform* c = content.get();
  const RectTransform* v = viewRect();
  if (!c || !v) return;
  const UiRect& vr = v->canvasRect();  // lays out first if out of date
  UiRect& cr = c->canvasRect_;
  Vec2 moved{0, 0};
  if (horizontal) {
    const Vec2 r = Range(vr.x, vr.width, cr.width, false);
    moved.x = std::clamp(cr.x + delta.x, r.x, r.y) - cr.x;
  }
  if (vertical) {
    const Vec2 r = Range(vr.y, vr.height, cr.height, true);
    moved.y = std::clamp(cr.y + delta.y, r.x, r.y) - cr.y;
  }
  if (moved == Vec2(0.0f)) return;
  c->anchoredPosition += moved;
  // Keep the last layout's rectangle in step, so several moves before the next layout add up.
  cr.x += moved.x;
  cr.y += moved.y;
  onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::OnDrag(const PointerEventData& e) {
  const Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
  const float scale = canvas ? canvas->scaleFactor() : 1.0f;
  MoveContent({e.delta.x / scale, -e.delta.y / scale});  // window y is down, canvas y up
}

void ScrollRect::OnScroll(Vec2 delta) {
  // The wheel turned towards the player (negative y) shows what is below: the content goes up.
  // A view that scrolls only sideways takes the ordinary wheel as sideways too.
  Vec2 d = -delta * scrollSensitivity;
  if (horizontal && !vertical && delta.x == 0.0f) d.x = delta.y * scrollSensitivity;
  MoveContent(d);
}

}  // namespace ks
