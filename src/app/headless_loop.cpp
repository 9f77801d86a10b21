/*
 * Steps the engine by a constant 1/60 s without waiting for a clock, ticking the autopilot before
 * each step; once that reports finished, the loop ends without another step.
 */
#include "app/autopilot/autopilot.h"
#include "app/frame_loops.h"
#include "app/stop_signals.h"
#include "engine/scene/engine.h"

namespace ks {

void RunHeadlessLoop(Engine& engine, const RunOptions& options, autopilot::Autopilot* autopilot) {
  constexpr double kFrameSeconds = 1.0 / 60.0;
  for (int64_t frame = 0; !engine.quitRequested() && !StopSignalled(); ++frame) {
    if (options.frames && frame >= *options.frames) break;
    if (autopilot) {
      autopilot->Tick();
      if (autopilot->finished()) break;
    }
    engine.Step(kFrameSeconds);
  }
}

}  // namespace ks
