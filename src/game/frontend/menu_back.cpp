#include "game/frontend/menu_back.h"

#include "engine/scene/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"

namespace ks {

void MenuBack::OnEnable() {
  if (UiSystem* ui = engine().Get<UiSystem>()) back_ = ui->onBack.Subscribe([this] { Back(); });
}

void MenuBack::OnDisable() { back_.Reset(); }

GameObject* MenuBack::Front() const {
  for (const Entry& e : panels)
    if (e.panel && e.panel->activeInHierarchy()) return e.panel.get();
  return nullptr;
}

void MenuBack::Back() {
  for (const Entry& e : panels) {
    if (!e.panel || !e.panel->activeInHierarchy()) continue;
    if (e.back) e.back->Press();
    return;
  }
  if (otherwise) otherwise();
}

}  // namespace ks
