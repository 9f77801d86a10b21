#include "packages/pedestrians/passenger_requirement.h"

#include "engine/scene/game_object.h"
#include "packages/pedestrians/pedestrian_movement.h"

namespace ks {

void PassengerRequirement::OnCollisionEnter(const Collision& collision) {
  // An enabled movement hears the contact itself.
  if (auto* movement = gameObject().GetComponent<PedestrianMovement>(); movement && !movement->enabled())
    movement->OnCollisionEnter(collision);
}

}  // namespace ks
