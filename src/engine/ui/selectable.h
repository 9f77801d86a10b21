#pragma once
// Something the player can press or focus: a button, toggle, slider or input field. Its looks
// follow its state (normal, hovered, pressed, focused, disabled) by tinting or swapping the
// sprite of its target graphic. Arrow keys and the d-pad move focus between selectables.
#include <string_view>

#include "engine/core/ref.h"
#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_behaviour.h"

namespace ks {

class Selectable : public UiBehaviour {
 public:
  enum class Transition { None, ColorTint, SpriteSwap };
  enum class State { Normal, Highlighted, Pressed, Selected, Disabled };
  struct ColorBlock {
    Vec4 normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Vec4 selectedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
  };
  struct SpriteState {
    Sprite highlightedSprite, pressedSprite, selectedSprite, disabledSprite;
  };
  struct Navigation {
    enum class Mode { Automatic, None, Explicit };
    Mode mode = Mode::Automatic;
    Ref<Selectable> selectOnUp, selectOnDown, selectOnLeft, selectOnRight;
  };

  bool interactable = true;
  Transition transition = Transition::ColorTint;
  Ref<Graphic> targetGraphic;  // the object's own graphic unless set
  ColorBlock colors;
  SpriteState spriteState;
  Navigation navigation;

  // Its own flag, every canvas group above it, and its object shown and it enabled.
  bool IsInteractable() const;
  State currentState() const;
  bool isFocused() const { return focused_; }
  bool isHovered() const { return hovered_; }
  bool isPressed() const { return pressed_; }
  // Gives this the keyboard / pad focus.
  void Select();

  // Keyboard and pad hooks. OnMove and OnCancel return true when they used the key.
  virtual bool OnMove(MoveDirection) { return false; }
  virtual void OnSubmit() {}
  virtual bool OnCancel() { return false; }
  virtual void OnSelect() {}
  virtual void OnDeselect() {}
  // While true (an input field being edited) every key and typed text goes here first.
  virtual bool CapturesKeys() const { return false; }
  virtual bool OnKey(UiKey) { return false; }
  virtual void OnText(std::string_view) {}

  bool HandlesPress() const override { return true; }
  void Awake() override;
  // Brings the target graphic's looks up to date; the UI service calls it each layout pass.
  virtual void ApplyState();

 private:
  friend class UiSystem;
  bool focused_ = false;
  bool hovered_ = false;
  bool pressed_ = false;
  bool groupsAllow_ = true;
};

}  // namespace ks
