#pragma once
// On a screen that holds the drive (pause, trip complete, the passenger panel ...): while it
// is shown, the driving layer behind it takes no keyboard or pad focus, and its first button
// has the focus, so a pad can answer the screen straight away and never wander behind it.
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace ks {

class CanvasGroup;
class Selectable;

class ModalScreen : public Component {
 public:
  Ref<Selectable> firstFocus;
  std::vector<Ref<CanvasGroup>> behind;  // the groups switched off while the screen shows

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<bool> was_;  // each group's interactable before this screen showed
};

}  // namespace ks
