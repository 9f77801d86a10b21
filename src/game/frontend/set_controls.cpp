#include "game/frontend/set_controls.h"

namespace ks {

void SetControls::OnEnable() {}

}  // namespace ks
