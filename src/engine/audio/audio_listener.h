#pragma once
// Where 3D sounds are heard from: usually on the drive's camera. The most recently enabled
// listener is the one in use.
#include "engine/scene/component.h"

namespace ks {

class AudioListener : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace ks
