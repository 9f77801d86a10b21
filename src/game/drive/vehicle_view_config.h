#pragma once
// A drivable vehicle's camera view: the point the following camera chases and looks at, the
// fixed viewpoint it carries, and how far back and how high the chase sits for its size.
#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace ks {

class GameObject;

class VehicleViewConfig : public Component {
 public:
  Ref<GameObject> Com;       // followed and looked at
  Ref<GameObject> FixedPos;  // the fixed and top views copy its pose
  float viewDistance = 10.0f;
  float viewHeight = 3.5f;
  float viewHeight_Ratio = 3.5f;
  float viewDamping = 3.0f;
  float viewMinDistance = 3.8f;
  float viewMinHeight = 0.0f;
};

}  // namespace ks
