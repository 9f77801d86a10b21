#pragma once
// The chase camera: keeps its object behind and above a vehicle, following smoothly and looking
// where the vehicle is going. The renderer's camera sits on the same object.
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace ks {
class GameObject;
}

namespace ks::vehicle {

class ChaseCamera : public Component {
 public:
  Ref<GameObject> target;
  float distance = 6.0f;    // metres behind
  float height = 2.2f;      // metres above
  float lookHeight = 1.0f;  // the point looked at, above the vehicle's origin
  float lookAhead = 3.0f;   // metres ahead of it, along its travel
  float followRate = 5.0f;  // 1/s: how quickly the camera closes on where it should be
  float turnRate = 8.0f;    // 1/s: how quickly it turns to look

  // Puts the camera where it should be at once (after a teleport or at the start).
  void Snap();
  void LateUpdate() override;

 private:
  Vec3 Heading() const;
  bool placed_ = false;
  Vec3 lookDir_{0, 0, 1};
};

}  // namespace ks::vehicle
