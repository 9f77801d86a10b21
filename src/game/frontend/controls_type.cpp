#include "game/frontend/controls_type.h"

namespace ks {

void ControlsType::OnEnable() {}
void ControlsType::selectControls(int /*num*/) {}
void ControlsType::ShowLayout(int /*num*/) {}

}  // namespace ks
