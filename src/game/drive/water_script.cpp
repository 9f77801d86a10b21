#include "game/drive/water_script.h"

namespace ks {

void waterScript::OnTriggerEnter(Collider& /*other*/) {}

}  // namespace ks
