#include "content/hud/modal_screen.h"

#include "engine/ui/canvas.h"
#include "engine/ui/selectable.h"

namespace ks {

void ModalScreen::OnEnable() {
  was_.clear();
  for (const Ref<CanvasGroup>& g : behind) {
    was_.push_back(g && g->interactable);
    if (CanvasGroup* group = g.get()) group->interactable = false;
  }
  if (Selectable* s = firstFocus.get()) s->Select();
}

void ModalScreen::OnDisable() {
  // Screens close in the reverse order they opened, so each hands back what it found.
  for (size_t i = 0; i < behind.size() && i < was_.size(); ++i)
    if (CanvasGroup* group = behind[i].get()) group->interactable = was_[i];
  was_.clear();
}

}  // namespace ks
