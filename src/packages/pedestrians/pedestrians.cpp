/*
 * Keeps the list of walking people free of duplicates and makes installing the service repeatable.
 */
#include "packages/pedestrians/pedestrians.h"

#include <algorithm>
#include <memory>

#include "engine/scene/engine.h"

namespace ks {

void Pedestrians::StartedWalking(PedestrianMovement& walker) {
  if (std::find(walking_.begin(), walking_.end(), &walker) == walking_.end()) walking_.push_back(&walker);
}

// Removing a walker that is not listed does nothing, so an unmatched call is harmless.
void Pedestrians::StoppedWalking(PedestrianMovement& walker) { std::erase(walking_, &walker); }

Pedestrians& InstallPedestrians(Engine& engine) {
  if (Pedestrians* existing = engine.Get<Pedestrians>()) return *existing;
  return engine.Install(std::make_unique<Pedestrians>());
}

}  // namespace ks
