#pragma once
// The UI service: it lays out every canvas for the window, routes the pointer, keys, pad and
// typed text to the elements (from SDL events on the desktop, from Inject calls anywhere), moves
// the keyboard/pad focus, and hands the renderer one draw list per canvas.
//
// A layout pass, for each canvas from the lowest sorting order up:
//   1. rectangles, depth first down the object tree (hidden objects and their children skipped)
//   2. selectables' looks follow their states; graphics, hit areas and selectables are listed
//   3. every listed graphic prepares (text lays out, new glyphs enter the atlas)
//   4. geometry in draw order (a parent before its children), then the focus frame on top
// Pointer hits search the lists topmost first. Layout for a window size is deterministic.
//
// When: every drawn frame (the renderer collects draw lists), before each pointer or key event,
// on LayoutNow, and otherwise only when someone reads a laid-out result (a rectangle, a canvas's
// scale, whether a selectable is interactable) while the layout is out of date. It goes out of
// date with each frame's Render phase (what a window would have drawn then), a new window size
// and each RectTransform setter; a headless frame that nobody reads lays nothing out.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/platform/platform_events.h"
#include "engine/scene/service.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_behaviour.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_sprites.h"

namespace ks {

class Engine;
class Canvas;
class Font;
class Graphic;
class GameObject;
class InputField;
class Selectable;

// A turn of the canvas plane in window pixels (x' = a x + b y + tx, y' = c x + d y + ty): how
// an object's local z rotation and those of the objects above it move its drawing.
struct UiTurn {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  bool identity = true;
  Vec2 Apply(Vec2 p) const { return identity ? p : Vec2(a * p.x + b * p.y + tx, c * p.x + d * p.y + ty); }
  // This turn followed by `outer`.
  UiTurn Then(const UiTurn& outer) const;
  // Counter-clockwise on screen by `degrees` about a point in window pixels.
  static UiTurn About(Vec2 pivot, float degrees);
};

class UiSystem : public Service, public UiDrawSource, public PlatformEventSink {
 public:
  explicit UiSystem(Engine& engine);
  ~UiSystem() override;

  // Window and safe area (window pixels, origin top left). The renderer's size wins when it
  // collects draw lists; headless runs keep what was set (1280×720 to begin with).
  void SetWindowSize(int width, int height);
  int windowWidth() const { return windowWidth_; }
  int windowHeight() const { return windowHeight_; }
  void SetSafeArea(UiRect windowPixels) {
    safeArea_ = windowPixels;
    layoutDirty_ = true;
  }
  void ClearSafeArea() { SetSafeArea({0, 0, -1, -1}); }

  // Lays every canvas out for the current window size (rectangles, text, looks) without making
  // geometry; Inject calls do this themselves.
  void LayoutNow();
  // Lays out if the layout is out of date; readers of laid-out results call it.
  void EnsureLayout();
  void MarkLayoutDirty() { layoutDirty_ = true; }
  bool layoutDirty() const { return layoutDirty_; }
  // Layout passes run so far.
  int layoutCount() const { return layoutCount_; }

  // Input, in window pixels. Each call acts at once, against a fresh layout.
  void InjectPointerMove(float x, float y);
  void InjectPointerDown(float x, float y);
  void InjectPointerUp(float x, float y);
  void InjectClick(float x, float y);     // down then up at the same place
  void InjectScroll(float dx, float dy);  // wheel steps at the pointer; positive y is away
  void InjectKey(UiKey key);
  void InjectText(std::string_view utf8);

  // Focus (keyboard / pad)
  Selectable* focused() const;
  void SetFocus(Selectable* s);  // nullptr clears it
  // Shows the focus frame at once (a screen whose first button a pad can press straight away).
  void ShowFocus() { focusVisible_ = true; }
  // The focus frame shows once the arrows or the pad are used, and hides on pointer use.
  bool focusVisible() const { return focusVisible_; }
  Vec4 focusColor{1.0f, 0.78f, 0.16f, 1.0f};
  float focusFrameWidth = 4.0f;  // canvas units

  // Esc / pad B when nothing (an input field being edited) takes it: the game binds "back".
  Event<> onBack;

  // The topmost object under a point that takes pointer hits, or nullptr.
  GameObject* Raycast(Vec2 windowPoint);

  // Text and generated art
  Font* font();  // nullptr if no font could be found (text is then not drawn)
  UiSprites& sprites() { return sprites_; }

  // Services and sinks
  void Render() override;
  void Shutdown() override;
  void CollectUiDrawLists(int windowWidth, int windowHeight, std::vector<const UiDrawList*>& out) override;
  void HandlePlatformEvent(const SDL_Event& event) override;

  // For the elements
  void RegisterCanvas(Canvas& canvas);
  void UnregisterCanvas(Canvas& canvas);
  void BeginTextEntry(InputField& field);
  void EndTextEntry(InputField& field);

 private:
  struct Pass;
  struct WalkState;
  void Layout(bool geometry);
  void Walk(Pass& pass, GameObject& object, const UiRect& parent, WalkState state);
  void Build(Pass& pass, UiDrawList& list);
  UiBehaviour* HandlerFor(GameObject* hit, bool (UiBehaviour::*wants)() const) const;
  Selectable* FindNeighbour(Selectable& from, MoveDirection dir) const;
  Selectable* FirstSelectable() const;
  void Move(MoveDirection dir);
  void SetHovered(Selectable* s);

  Engine& engine_;
  int windowWidth_ = 1280;
  int windowHeight_ = 720;
  bool layoutDirty_ = true;
  bool layingOut_ = false;
  int layoutCount_ = 0;
  UiRect safeArea_{0, 0, -1, -1};
  std::vector<Ref<Canvas>> canvases_;
  std::vector<std::unique_ptr<Pass>> passes_;  // the last layout, in draw order
  std::vector<UiDrawList> lists_;
  std::unique_ptr<Font> font_;
  bool fontLooked_ = false;
  UiSprites sprites_;

  Vec2 pointer_{-1.0f, -1.0f};
  bool pointerDown_ = false;
  bool dragging_ = false;
  Vec2 pressPosition_{0.0f};
  Ref<UiBehaviour> pressTarget_;
  Ref<UiBehaviour> dragTarget_;
  Ref<Selectable> hovered_;
  Ref<Selectable> focused_;
  Ref<InputField> editing_;
  bool focusVisible_ = false;
  int stickHeld_[2] = {0, 0};  // the pad's left stick past half way: -1, 0 or +1 per axis
};

// Installs the UI service on an engine; the renderer and the desktop loop find it there.
UiSystem& InstallUi(Engine& engine);

}  // namespace ks
