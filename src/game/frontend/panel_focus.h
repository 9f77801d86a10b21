#pragma once
// On a front-end panel or dialog: when it shows, the keyboard / pad focus goes to its main action
// (the first of `actions` that can be pressed, so a locked entry gives way to the next), with the
// focus frame visible from the first frame; when it hides, the focus goes back where it was.
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace ks {

class Selectable;

class PanelFocus : public Component {
 public:
  std::vector<Ref<Selectable>> actions;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  // Puts the focus on the main action again (the screen under a dialog that closed).
  void Refocus() { pending_ = true; }

 private:
  Ref<Selectable> previous_;
  bool pending_ = false;  // the panel's own components settle what is pressable first
};

}  // namespace ks
