#pragma once
// The first scene's start-up: writes the first-start settings once the lasting services are up.
#include "engine/scene/component.h"

namespace ks {

class BootSequence : public Component {
 public:
  void Awake() override;
};

}  // namespace ks
