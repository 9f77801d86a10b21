#pragma once
// A pressable button: a click or Enter / pad A while focused raises onClick, unless it is not
// interactable.
#include "engine/core/event.h"
#include "engine/ui/selectable.h"

namespace ks {

class Button : public Selectable {
 public:
  Event<> onClick;

  // Raises onClick as a click would (nothing happens when not interactable).
  void Press();

  void OnPointerClick(const PointerEventData&) override { Press(); }
  void OnSubmit() override { Press(); }
};

}  // namespace ks
