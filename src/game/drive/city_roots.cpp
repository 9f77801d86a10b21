#include "game/drive/city_roots.h"

#include "engine/scene/engine.h"

namespace ks {

CityRoots* CityRoots::Find(Engine& engine) { return engine.FindObjectOfType<CityRoots>(true); }

}  // namespace ks
