#pragma once
// What Esc and pad B do in the front end: the front panel's own back button is pressed. Panels
// are listed topmost first; the first one showing takes the press, and with none showing the
// main panel's back (`otherwise`) runs.
#include <functional>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace ks {

class Button;
class GameObject;

class MenuBack : public Component {
 public:
  struct Entry {
    Ref<GameObject> panel;
    Ref<Button> back;
  };
  std::vector<Entry> panels;
  std::function<void()> otherwise;

  void OnEnable() override;
  void OnDisable() override;
  // One back press, as Esc or pad B gives it.
  void Back();
  // The panel in front, or nullptr when only the main panel shows.
  GameObject* Front() const;

 private:
  Subscription back_;
};

}  // namespace ks
