#include "engine/ui/toggle.h"

#include <algorithm>

namespace ks {

bool ToggleGroup::AnyTogglesOn() const { return ActiveToggle() != nullptr; }

Toggle* ToggleGroup::ActiveToggle() const {
  for (const auto& t : toggles_)
    if (t && t->isOn()) return t.get();
  return nullptr;
}

void Toggle::SetGroup(ToggleGroup* group) {
  if (ToggleGroup* old = group_.get())
    std::erase_if(old->toggles_, [this](const Ref<Toggle>& t) { return !t || t.get() == this; });
  group_ = group;
  if (group) {
    group->toggles_.push_back(this);
    // A group without switch-off keeps exactly one on: a second one joining on turns off.
    if (isOn_ && group->ActiveToggle() != this) Set(false, false);
  }
}

void Toggle::Flip() {
  if (!IsInteractable()) return;
  // Pressing the one "on" toggle of a group without switch-off leaves it on.
  if (isOn_ && group_ && !group_->allowSwitchOff) return;
  Set(!isOn_, true);
}

void Toggle::Set(bool on, bool notify) {
  if (on == isOn_) {
    ShowGraphic();  // the graphic may have been wired after the value was set
    return;
  }
  ToggleGroup* g = group_.get();
  isOn_ = on;
  if (on && g) {
    const auto others = g->toggles_;  // handlers below may join or leave the group
    for (const auto& t : others)
      if (t && t.get() != this && t->isOn_) {
        t->isOn_ = false;
        t->ShowGraphic();
        if (notify) t->onValueChanged.Invoke(false);
      }
  }
  ShowGraphic();
  if (notify) onValueChanged.Invoke(on);
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
}

}  // namespace ks
