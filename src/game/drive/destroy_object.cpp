#include "game/drive/destroy_object.h"

#include "engine/scene/engine.h"

namespace ks {

void DestroyObject::Start() { engine().Destroy(gameObject(), time); }

}  // namespace ks
