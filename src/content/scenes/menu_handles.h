#pragma once
// Typed handles on the front end's screens for those who press their buttons from outside (the
// autopilot): set when the scenes are assembled.
#include "content/scenes/menu_ui.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace ks {

class Button;
class DailyRewards;
class MenuBack;

// On the first scene's PrivacyPolicy object.
class ConsentHandles : public Component {
 public:
  Ref<Button> acceptButton;
};

// On the menu's MainMenu object.
class MenuHandles : public Component {
 public:
  MenuUi ui;
  Ref<DailyRewards> dailyRewards;
  Ref<MenuBack> back;
};

}  // namespace ks
