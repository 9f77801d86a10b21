#include "game/frontend/panel_focus.h"

#include "engine/scene/engine.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_system.h"

namespace ks {

void PanelFocus::OnEnable() {
  UiSystem* ui = engine().Get<UiSystem>();
  previous_ = ui ? ui->focused() : nullptr;
  pending_ = true;
}

void PanelFocus::LateUpdate() {
  if (!pending_) return;
  UiSystem* ui = engine().Get<UiSystem>();
  if (!ui) return;
  // Until one can be pressed (a prize box's OK shows once its text is out).
  for (const Ref<Selectable>& s : actions) {
    if (s && s->gameObject().activeInHierarchy() && s->interactable) {
      pending_ = false;
      ui->SetFocus(s.get());
      ui->ShowFocus();
      return;
    }
  }
}

void PanelFocus::OnDisable() {
  pending_ = false;
  UiSystem* ui = engine().Get<UiSystem>();
  if (!ui) return;
  const Selectable* now = ui->focused();
  const bool focusWasHere = !now || now->gameObject().activeInHierarchy() == false;
  Ref<Selectable> previous = previous_;
  previous_.Reset();
  if (!focusWasHere) return;
  if (previous && previous->gameObject().activeInHierarchy()) {
    ui->SetFocus(previous.get());
    return;
  }
  // What had the focus is gone (it opened with its screen): the screen still showing takes it.
  for (PanelFocus* other : engine().FindObjectsOfType<PanelFocus>())
    if (other != this && other->gameObject().activeInHierarchy()) other->Refocus();
}

}  // namespace ks
