#pragma once
// The first scene's start-up: writes the first-start settings once the lasting services are up,
// and, when the command line names a scene to start in, goes straight there (otherwise the
// scene's timed switch leads on to the main menu).
#include <string>

#include "engine/scene/component.h"

namespace ks {

class BootSequence : public Component {
 public:
  std::string nextScene;  // empty: stay for the timed switch

  void Awake() override;
  void Start() override;
};

}  // namespace ks
