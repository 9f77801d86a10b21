#pragma once
// A junction node: one approach group of a signalled junction. Its mode is what the arriving
// cars obey and what the junction lights of that approach show; the junction controller sets it.
#include "engine/scene/component.h"
#include "packages/traffic/traffic_mode.h"

namespace ks {

class TrafficNode : public Component {
 public:
  TrafficMode mode = TrafficMode::Go;
  int junction = -1;  // in the traffic network
  int group = -1;
};

}  // namespace ks
