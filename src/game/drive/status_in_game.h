#pragma once
// The taxi's health as the drive's status shows it; nothing acts on it yet.
#include "engine/scene/component.h"

namespace ks {

class StatusInGame : public Component {
 public:
  float hp = 100.0f;
};

}  // namespace ks
