#pragma once
// The map view's taps: a press on a service station's icon or on the destination marker points
// the route drawer there.
#include <cstdint>

#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace ks {

class Camera;
class GameObject;

class MapPositions : public Component {
 public:
  // Scene-set: the four service stations' approach points, the map view's camera and the
  // layers of the tappable icons.
  Ref<GameObject> serviceStation1, serviceStation2, serviceStation3, serviceStation4;
  Ref<Camera> cam;
  int _layer = -1;

  void Update() override;

  // Routes to service station 1 to 4; any other number does nothing.
  void ServiceStation(int stationNum);

 private:
  // Where the primary press went down this frame (window pixels from the lower left); false
  // when nothing was pressed.
  bool PressThisFrame(float& x, float& y) const;
  // Acts on what a press hit.
  void Tapped(GameObject& hit);

  bool warned_ = false;
};

}  // namespace ks
