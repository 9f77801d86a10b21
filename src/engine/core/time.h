#pragma once
// Game time as components see it. The engine's frame loop is the only writer.
#include <cstdint>

namespace ks {

struct Time {
  static constexpr float kFixedDeltaTime = 0.02f;
  // A long frame (a hitch, a debugger pause) counts as at most this much game time.
  static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;
  // Physics never runs more than this many catch-up steps in one frame.
  static constexpr int kMaxFixedStepsPerFrame = 8;

  double time = 0.0;          // game seconds since the run started (scaled)
  double unscaledTime = 0.0;  // real seconds as the loop measured them
  double fixedTime = 0.0;     // game time of the last physics step
  float deltaTime = 0.0f;     // this frame's game seconds (scaled; fixedDeltaTime inside a step)
  float unscaledDeltaTime = 0.0f;
  float fixedDeltaTime = kFixedDeltaTime;
  float timeScale = 1.0f;
  int64_t frameCount = 0;
  bool inFixedStep = false;
};

}  // namespace ks
