#pragma once
// Marks a person model as a passenger (waiting, boarding or former): the game's own requirement
// component derives from this, so a walker killed while carrying it ends the trip (see
// Pedestrians::onCustomerKilled) instead of just falling over.
#include "engine/scene/component.h"

namespace ks {

class PassengerRequirement : public Component {};

}  // namespace ks
