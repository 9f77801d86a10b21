#pragma once
// On the level-complete screen: while it shows, the drive's camera stops chasing and circles the
// taxi instead (the orbit can be dragged and zoomed); once it is hidden the chase takes over
// again from wherever the orbit left the view.
#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace ks {

class RotateCam;
class VehicleCameraController;
namespace vehicle {
class ChaseCamera;
}

class ResultOrbit : public Component {
 public:
  Ref<RotateCam> orbit;                       // on the drive's camera, off until the screen shows
  Ref<VehicleCameraController> followCamera;  // whichever of the two follows the taxi
  Ref<vehicle::ChaseCamera> chaseCamera;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace ks
