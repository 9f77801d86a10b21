#pragma once
// An on/off switch (a check box, a radio button in a group). Its graphic, the check mark, is
// enabled while it is on. In a group, turning one on turns the others off.
#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/ui/selectable.h"

namespace ks {

class Toggle;

class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;  // may the on toggle be turned off, leaving none on

  bool AnyTogglesOn() const;
  Toggle* ActiveToggle() const;
  const std::vector<Ref<Toggle>>& toggles() const { return toggles_; }

 private:
  friend class Toggle;
  std::vector<Ref<Toggle>> toggles_;
};

class Toggle : public Selectable {
 public:
  Event<bool> onValueChanged;
  Ref<Graphic> graphic;  // shown while on

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }
  void SetGroup(ToggleGroup* group);
  ToggleGroup* group() const { return group_.get(); }

  void OnPointerClick(const PointerEventData&) override { Flip(); }
  void OnSubmit() override { Flip(); }
  void OnEnable() override { ShowGraphic(); }
  void ApplyState() override {
    Selectable::ApplyState();
    ShowGraphic();
  }
  void OnDestroy() override { SetGroup(nullptr); }

 private:
  void Flip();
  void Set(bool on, bool notify);
  void ShowGraphic();
  bool isOn_ = false;
  Ref<ToggleGroup> group_;
};

}  // namespace ks
