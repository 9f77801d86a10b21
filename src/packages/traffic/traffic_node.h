#pragma once
// A junction node: one approach group of a signalled junction. Its mode is what the arriving
// cars obey and what the junction lights of that approach show; the junction controller sets it.
// Or the node of a stand-alone signal over a lane, set by whatever runs that signal.
#include "engine/scene/component.h"
#include "packages/traffic/traffic_mode.h"

namespace ks {

class TrafficNode : public Component {
 public:
  TrafficMode mode = TrafficMode::Go;
  int junction = -1;  // in the traffic network
  int group = -1;
  int signal = -1;  // a stand-alone signal's number, −1 at a junction
};

}  // namespace ks
