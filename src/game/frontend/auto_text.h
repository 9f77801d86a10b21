#pragma once
// Text that types itself out when shown, one character every 0.05 s, then shows its OK button.
#include <string>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"

namespace ks {

class Button;
class Text;

class AutoText : public Component {
 public:
  Ref<Text> label;  // its own object's label unless set
  Ref<Button> okButton;

  void OnEnable() override;
  void OnDisable() override;

 private:
  Routine TypeOut();
  std::string full_;
  bool typing_ = false;
};

}  // namespace ks
