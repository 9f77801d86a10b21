#pragma once
// On the destination marker: where a tap on the marker in the map view routes to.
#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace ks {

class GameObject;

class CustomerDestinationTarget : public Component {
 public:
  Ref<GameObject> target;
};

}  // namespace ks
