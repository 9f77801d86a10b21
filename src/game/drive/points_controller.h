#pragma once
// The passenger-spawning volume that travels with the taxi: entering a destination-assigning
// zone without a passenger spawns one there, leaving it makes that passenger vanish. The taxi
// switches it off during a trip.
#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace ks {

class GameObject;

class PointsController : public Component {
 public:
  Ref<GameObject> carTrans;  // not used by the logic
  // Passengers are drawn from the first this many of the spawner's templates.
  static constexpr int kTemplatesDrawn = 9;

  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
};

}  // namespace ks
