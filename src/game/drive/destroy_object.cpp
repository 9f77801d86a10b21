#include "game/drive/destroy_object.h"

namespace ks {

void DestroyObject::Start() {}

}  // namespace ks
