/*
 * Turns game time into lights: Apply adds the offset, asks ModeAt for each group and writes the
 * answer into that group's node, if it has one.
 */
#include "packages/traffic/junction_controller.h"

#include <cmath>

#include "engine/scene/engine.h"
#include "packages/traffic/traffic_node.h"

namespace ks {

float JunctionController::cycleLength() const {
  return static_cast<float>(nodes.size()) * (greenTime + yellowTime + allRedTime);
}

// With 12, 3 and 1 s and two groups, a slot is 16 s and the cycle 32 s: at 30 s group 1 is 14 s
// into its slot, so Wait, while group 0 has Stop.
TrafficMode JunctionController::ModeAt(int group, int groups, float seconds) const {
  const float slot = greenTime + yellowTime + allRedTime;
  const float cycle = slot * static_cast<float>(groups);
  if (groups <= 0 || cycle <= 0.0f) return TrafficMode::Go;
  float t = std::fmod(seconds, cycle);
  // fmod keeps the sign of its input, so a negative time is wrapped forward into the cycle.
  if (t < 0.0f) t += cycle;
  const float into = t - slot * static_cast<float>(group);
  if (into < 0.0f || into >= greenTime + yellowTime) return TrafficMode::Stop;
  return into < greenTime ? TrafficMode::Go : TrafficMode::Wait;
}

void JunctionController::Apply() {
  const float t = static_cast<float>(engine().time().time) + offset;
  const int groups = static_cast<int>(nodes.size());
  for (int g = 0; g < groups; ++g)
    if (TrafficNode* n = nodes[g].get()) n->mode = ModeAt(g, groups, t);
}

}  // namespace ks
