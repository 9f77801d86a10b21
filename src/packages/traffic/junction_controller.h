#pragma once
// Cycles a signalled junction's approach groups in turn: each group gets green (Go), then yellow
// (Wait), then all approaches stand at red (Stop) for a moment before the next group's green.
// Modes follow game time, so a paused game holds the lights and a run repeats exactly.
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "packages/traffic/traffic_mode.h"

namespace ks {

class TrafficNode;

class JunctionController : public Component {
 public:
  static constexpr float kGreenTime = 12.0f;
  static constexpr float kYellowTime = 3.0f;
  static constexpr float kAllRedTime = 1.0f;

  std::vector<Ref<TrafficNode>> nodes;  // one per approach group, in cycle order
  float greenTime = kGreenTime;         // s
  float yellowTime = kYellowTime;       // s
  float allRedTime = kAllRedTime;       // s
  float offset = 0.0f;                  // s into the cycle at game time 0, so junctions differ

  float cycleLength() const;
  // The mode of `group` (of `groups`) at `seconds` into the cycle.
  TrafficMode ModeAt(int group, int groups, float seconds) const;

  void Start() override { Apply(); }
  void Update() override { Apply(); }

 private:
  void Apply();
};

}  // namespace ks
