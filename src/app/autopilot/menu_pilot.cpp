#include "app/autopilot/menu_pilot.h"

#include <cmath>

#include "content/scenes/menu_handles.h"
#include "engine/scene/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/ads/privacy_policy.h"
#include "game/frontend/main_menu.h"
#include "packages/dailyrewards/daily_rewards.h"

namespace ks::autopilot {

namespace {

constexpr double kPressEvery = 0.25;  // s between two keys, about a quick player's pace
constexpr double kAnswerFor = 1.0;    // s after a press

bool Shown(const Ref<GameObject>& o) { return o && o->activeInHierarchy(); }

}  // namespace

MenuPilot::Aim MenuPilot::Choose() const {
  for (PrivacyPolicy* policy : engine_.FindObjectsOfType<PrivacyPolicy>()) {
    const ConsentHandles* consent = policy->gameObject().GetComponent<ConsentHandles>();
    if (Shown(policy->ppPanel) && consent) return {policy->ppPanel.get(), consent->acceptButton.get()};
  }
  const MainMenu* menu = MainMenu::instance;
  const MenuHandles* handles = menu ? menu->gameObject().GetComponent<MenuHandles>() : nullptr;
  if (!handles) return {};
  const MenuUi& ui = handles->ui;
  const DailyRewards* calendar = handles->dailyRewards.get();
  // Topmost first: whatever covers the menu is closed the way it offers.
  const std::pair<const Ref<GameObject>*, const Ref<Button>*> closers[] = {
      {&ui.quitPanel, &ui.quitNo},
      {&ui.purchaseDialog, &ui.purchaseCancel},
      {&ui.prizeBox, &ui.prizeOk},
      {calendar ? &calendar->window : nullptr, calendar ? &calendar->closeButton : nullptr},
      {&ui.privacyPanel, &ui.privacyClose},
      {&ui.settingsPanel, &ui.settingsClose},
      {&ui.watchVideoPanel, &ui.watchVideoBack},
      {&ui.storePanel, &ui.storeBack},
      {&ui.missionSelectionPannel, &ui.missionsBack},
      {&ui.drivingTestPannel, &ui.testsBack},
      {&ui.levelPage, &ui.levelBack}};
  for (const auto& [panel, button] : closers)
    if (panel && Shown(*panel)) return {panel->get(), button->get()};
  if (Shown(ui.vehiclePanel)) return {ui.vehiclePanel.get(), ui.vehicleContinue.get()};
  if (Shown(ui.modeSelectionPannel)) {
    const bool career = ui.careerMode && ui.careerMode->interactable;
    return {ui.modeSelectionPannel.get(), career ? ui.careerMode.get() : ui.freeMode.get()};
  }
  if (Shown(ui.mainPanel)) return {ui.mainPanel.get(), ui.play.get()};
  return {};
}

bool MenuPilot::Reach(Button& target) {
  UiSystem* ui = engine_.Get<UiSystem>();
  if (!ui) return false;
  Selectable* focus = ui->focused();
  if (focus == &target) {
    ui->InjectKey(UiKey::Submit);
    return true;
  }
  const RectTransform* from = focus ? focus->gameObject().GetComponent<RectTransform>() : nullptr;
  const RectTransform* to = target.gameObject().GetComponent<RectTransform>();
  if (!from || !to) {
    ui->InjectKey(UiKey::Down);  // no focus yet: any arrow gives the screen's first button
    return false;
  }
  if (lastFocus_.get() == focus) sideways_ = !sideways_;  // the last key moved nothing
  lastFocus_ = focus;
  const Vec2 d = to->screenRect().center() - from->screenRect().center();
  const bool across = (std::abs(d.x) > std::abs(d.y)) != sideways_;
  if (across)
    ui->InjectKey(d.x > 0.0f ? UiKey::Right : UiKey::Left);
  else
    ui->InjectKey(d.y > 0.0f ? UiKey::Down : UiKey::Up);
  return false;
}

bool MenuPilot::Tick(double clock) {
  if (!failure_.empty()) return true;
  const Aim aim = Choose();
  if (!aim.screen) {
    screen_.Reset();
    return false;
  }
  if (screen_.get() != aim.screen) {
    screen_ = aim.screen;
    screenSince_ = clock;
    lastFocus_.Reset();
    sideways_ = false;
  } else if (clock - screenSince_ > stuckAfter_) {
    failure_ = "autopilot: stuck on " + aim.screen->name;
    return true;
  }
  if (clock < nextPress_ || !aim.button || !aim.button->IsInteractable()) return true;
  // After a press the screen gets a moment to answer (a scene to start loading) before another.
  nextPress_ = clock + (Reach(*aim.button) ? kAnswerFor : kPressEvery);
  return true;
}

}  // namespace ks::autopilot
