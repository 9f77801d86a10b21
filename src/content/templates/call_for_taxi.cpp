/*
 * Gates the call on the passenger's state, a selected taxi, the elapsed interval and the distance,
 * in that order.
 */
#include "content/templates/call_for_taxi.h"

#include <glm/geometric.hpp>

#include "engine/audio/audio_source.h"
#include "engine/scene/engine.h"
#include "game/drive/customer_data.h"
#include "game/drive/spawn_handler.h"

namespace ks {

void CallForTaxi::Update() {
  if (!call || !waiting || !waiting->enabled() || !waiting->SeePlayer) return;
  const GameObject* taxi = SpawnHandler::Selected_Taxi.get().get();
  if (!taxi) return;
  const double now = engine().time().time;
  if (now - lastCall_ < every) return;
  if (glm::length(taxi->transform().position() - transform().position()) > hearingDistance) return;
  // Stamped only when the call plays, so a taxi out of range doesn't use up the interval.
  lastCall_ = now;
  call->Play();
}

}  // namespace ks
