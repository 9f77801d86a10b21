#pragma once
// The first scene's way on: once the lasting services are up, the first-start settings are
// written and the next scene is loaded (the one the command line named, else build index 1).
#include <string>

#include "engine/scene/component.h"

namespace ks {

class BootSequence : public Component {
 public:
  std::string nextScene;  // empty: build index 1

  void Awake() override;
  void Start() override;
};

}  // namespace ks
