#pragma once
// On a view that must show through the drive's canvas (the map): while its object is shown the
// canvas renders through a camera, and back as a screen overlay once it is hidden.
#include "engine/scene/component.h"

namespace ks {

class ChangeCameraCanvas : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool noted_ = false;
};

}  // namespace ks
