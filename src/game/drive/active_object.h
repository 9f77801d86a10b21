#pragma once
// Level of detail by distance: the object's second child is shown only while the drive's camera
// is within GamePlayScript's Distance of it.
#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace ks {

class GameObject;

class ActiveObject : public Component {
 public:
  Ref<GameObject> child;  // the second child, taken on creation

  void Awake() override;
  void Update() override;
};

}  // namespace ks
