#pragma once
// Binds the drive's maps to what the drive spawns and the city publishes: the minimap camera
// follows the taxi, the map view's tap handler gets the service stations, the map view looks
// at the city's map area, and the map camera is fitted to the window whenever the view opens
// or the window changes size while it is open.
#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace ks {

class Camera;
class CameraScaler;
class MapPositions;
namespace minimap {
class MapViewToggle;
class MinimapCamera;
class MinimapImage;
}  // namespace minimap

class MinimapRig : public Component {
 public:
  Ref<minimap::MinimapCamera> minimapCamera;
  Ref<minimap::MinimapImage> minimapImage;
  Ref<minimap::MapViewToggle> toggle;
  Ref<MapPositions> mapPositions;
  Ref<CameraScaler> scaler;  // on the map camera; given the map area's size at start
  float margin = 12.0f;      // metres of map beyond the town's edge

  void Start() override;
  void LateUpdate() override;

  // Sizes the map camera for the window now (CameraScaler.SetRes()).
  void FitMapCamera();

 private:
  bool bound_ = false;
};

}  // namespace ks
