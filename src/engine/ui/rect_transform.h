#pragma once
// The 2D layout of a UI object: where its rectangle sits inside its parent's. Canvas space has
// its origin at the bottom left and y up, in canvas units (reference pixels once the scaler has
// done its work); anchors are fractions of the parent's rectangle. The UI service computes the
// resulting rectangles when someone needs them (a frame drawn, a pointer event, a read of a
// laid-out rectangle); the hierarchy is the object tree.
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace ks {

struct UiRect {
  float x = 0, y = 0, width = 0, height = 0;

  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  Vec2 size() const { return {width, height}; }
  bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
  bool operator==(const UiRect&) const = default;
};

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0.0f, 0.0f};  // pivot's offset from the anchors' reference point
  Vec2 sizeDelta{100.0f, 100.0f};     // size beyond the span of the anchors

  // Setters for scene assembly and for code that moves an element: each marks the layout out
  // of date, so the next read of a laid-out rectangle sees the change.
  RectTransform& SetAnchors(Vec2 min, Vec2 max) {
    anchorMin = min;
    anchorMax = max;
    return Moved();
  }
  RectTransform& SetAnchor(Vec2 both) { return SetAnchors(both, both); }
  RectTransform& SetPivot(Vec2 p) {
    pivot = p;
    return Moved();
  }
  RectTransform& SetPosition(Vec2 p) {
    anchoredPosition = p;
    return Moved();
  }
  RectTransform& SetSize(Vec2 s) {
    sizeDelta = s;
    return Moved();
  }
  // Fills the parent, inset by `min` from its bottom left and `max` towards its top right
  // (Unity's offsetMin / offsetMax: a positive max grows the rectangle).
  RectTransform& Stretch(Vec2 offsetMin = {0, 0}, Vec2 offsetMax = {0, 0});

  // Results of layout, laid out first when out of date (UiSystem::EnsureLayout).
  const UiRect& canvasRect() const {  // canvas units, y up
    Fresh();
    return canvasRect_;
  }
  const UiRect& screenRect() const {  // window pixels, y down
    Fresh();
    return screenRect_;
  }
  // The rectangle relative to the pivot, in canvas units (x, y is its bottom left).
  UiRect rect() const;

  // The rectangle for a parent rectangle (both in canvas space); the layout pass uses this.
  UiRect ComputeRect(const UiRect& parent) const;

 private:
  friend class UiSystem;
  friend class ScrollRect;
  void Fresh() const;
  RectTransform& Moved();
  UiRect canvasRect_;
  UiRect screenRect_;
};

}  // namespace ks
