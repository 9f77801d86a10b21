#include "packages/pedestrians/pedestrians.h"

#include <memory>

#include "engine/scene/engine.h"

namespace ks {

Pedestrians& InstallPedestrians(Engine& engine) {
  if (Pedestrians* existing = engine.Get<Pedestrians>()) return *existing;
  return engine.Install(std::make_unique<Pedestrians>());
}

}  // namespace ks
