#pragma once
// Marks a person model as a passenger (waiting, boarding or former): the game's own requirement
// component derives from this, so a walker killed while carrying it ends the trip (see
// Pedestrians::onCustomerKilled) instead of just falling over.
#include "engine/scene/component.h"

namespace ks {

class PassengerRequirement : public Component {
 public:
  // A waiting or riding passenger's PedestrianMovement is switched off, and switched-off
  // components hear no contacts: the requirement hands a contact on to it, so the hit rule
  // holds for passengers too.
  void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace ks
