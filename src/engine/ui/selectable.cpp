/*
 * Derives one visual state from the interaction flags and pushes it to the target graphic as a
 * tint or a sprite swap. currentState ranks the flags, and ApplyState sets the looks afresh from
 * the result each time, so nothing has to be undone when a state ends.
 */
#include "engine/ui/selectable.h"

#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_system.h"

namespace ks {

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = gameObject().GetComponent<Graphic>();
}

bool Selectable::IsInteractable() const {
  if (!interactable || !isActiveAndEnabled()) return false;
  // The canvas groups above it are read by layout.
  if (auto* ui = engine().Get<UiSystem>()) ui->EnsureLayout();
  return groupsAllow_;
}

// The first match wins: a disabled element ignores its other flags, and one both pressed and
// hovered is Pressed.
Selectable::State Selectable::currentState() const {
  if (!IsInteractable()) return State::Disabled;
  if (pressed_) return State::Pressed;
  if (hovered_) return State::Highlighted;
  if (focused_) return State::Selected;
  return State::Normal;
}

void Selectable::Select() {
  if (auto* ui = engine().Get<UiSystem>()) ui->SetFocus(this);
}

void Selectable::ApplyState() {
  Graphic* g = targetGraphic.get();
  if (!g) return;
  const State s = currentState();
  if (transition == Transition::ColorTint) {
    Vec4 c = colors.normalColor;
    switch (s) {
      case State::Normal:
        break;
      case State::Highlighted:
        c = colors.highlightedColor;
        break;
      case State::Pressed:
        c = colors.pressedColor;
        break;
      case State::Selected:
        c = colors.selectedColor;
        break;
      case State::Disabled:
        c = colors.disabledColor;
        break;
    }
    // The multiplier scales alpha too: the default disabled alpha of 0.5 with a multiplier of 2 is
    // passed on as 1.0.
    g->SetTint(c * colors.colorMultiplier);
  } else if (transition == Transition::SpriteSwap) {
    // Clears a tint left from a time when transition was ColorTint.
    g->SetTint(Vec4(1.0f));
    if (auto* image = dynamic_cast<Image*>(g)) {
      const Sprite* swap = nullptr;
      switch (s) {
        case State::Normal:
          break;
        case State::Highlighted:
          swap = &spriteState.highlightedSprite;
          break;
        case State::Pressed:
          swap = &spriteState.pressedSprite;
          break;
        case State::Selected:
          swap = &spriteState.selectedSprite;
          break;
        case State::Disabled:
          swap = &spriteState.disabledSprite;
          break;
      }
      // An empty sprite, for Normal or an unset state sprite, clears the override, so the image
      // shows its own sprite again.
      image->SetOverrideSprite(swap ? *swap : Sprite{});
    }
  } else {
    g->SetTint(Vec4(1.0f));
  }
}

}  // namespace ks
