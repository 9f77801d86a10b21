/*
 * Clicks, submits and direct calls share Press and its one check.
 */
#include "engine/ui/button.h"

namespace ks {

void Button::Press() {
  if (IsInteractable()) onClick.Invoke();
}

}  // namespace ks
