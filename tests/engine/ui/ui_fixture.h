/*
 * Builds an engine with the UI installed and a root object that carries the canvas, its scaler and
 * a rectangle, ready for a test to add elements. Element creates a child and sets its rectangle
 * from a Box, and At is the centred shorthand for it. ScreenRect runs the layout before reading,
 * and Click goes through ScreenRect, so neither needs a frame to be stepped first.
 */
#pragma once
// A window with one canvas scaled from 1920×1080, and helpers to hang elements under it.
#include <string>

#include "engine/scene/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace ks::test {

// Tests fill this by position in braces, so the order of the fields is part of its use.
struct Box {
  Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f}, position{0, 0}, size{100, 100};
};

class UiFixture {
 public:
  explicit UiFixture(int width = 1920, int height = 1080, float match = 0.5f)
      : ui_(InstallUi(engine_)), root_(engine_.CreateObject("Canvas")) {
    ui_.SetWindowSize(width, height);
    canvas_ = &root_.AddComponent<Canvas>();
    scaler_ = &root_.AddComponent<CanvasScaler>();
    scaler_->matchWidthOrHeight = match;
    root_.AddComponent<RectTransform>();
  }

  Engine& engine() { return engine_; }
  UiSystem& ui() { return ui_; }
  GameObject& root() { return root_; }
  Canvas& canvas() { return *canvas_; }
  CanvasScaler& scaler() { return *scaler_; }

  GameObject& Element(const std::string& name, const Box& box, GameObject* parent = nullptr) {
    // Without a parent the element hangs directly under the canvas root.
    GameObject& o = engine_.CreateObject(name, parent ? parent : &root_);
    o.AddComponent<RectTransform>()
        .SetAnchors(box.anchorMin, box.anchorMax)
        .SetPivot(box.pivot)
        .SetPosition(box.position)
        .SetSize(box.size);
    return o;
  }
  // A centred element of this size at this offset from the middle.
  GameObject& At(const std::string& name, Vec2 position, Vec2 size, GameObject* parent = nullptr) {
    return Element(name, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size}, parent);
  }
  UiRect ScreenRect(GameObject& o) {
    ui_.LayoutNow();
    return o.GetComponent<RectTransform>()->screenRect();
  }
  void Click(GameObject& o) {
    const Vec2 c = ScreenRect(o).center();
    ui_.InjectClick(c.x, c.y);
  }

 private:
  // Must stay ahead of ui_ and root_, which are initialised from it.
  Engine engine_;
  UiSystem& ui_;
  GameObject& root_;
  Canvas* canvas_ = nullptr;
  CanvasScaler* scaler_ = nullptr;
};

}  // namespace ks::test
