#pragma once
// On every destination-assigning zone ("FinalPositionPath"): the destination a passenger picked
// up after the taxi passed the zone rides to, and the passenger standing in the zone.
#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace ks {

class GameObject;

class FinalPoint : public Component {
 public:
  Ref<GameObject> FinalPosition;  // its child 1 is the point the route and the marker aim at
  bool positionOccupy = false;
  Ref<GameObject> CurrentCustomer;
  Ref<GameObject> Target;
};

}  // namespace ks
