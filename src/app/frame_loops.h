#pragma once
// The two ways frames are driven. Both stop when the game quits, a stop signal arrives or
// --frames is reached; neither tears the engine down (the caller does).
#include <string>

#include "app/command_line.h"

namespace ks {

class Engine;
namespace autopilot {
class Autopilot;
}

// Both run `autopilot` (when given) between frames and stop once it has finished its run.

// Fixed 1/60 s frames, as fast as the machine goes: repeatable runs for tests and demos.
void RunHeadlessLoop(Engine& engine, const RunOptions& options, autopilot::Autopilot* autopilot = nullptr);

// A window with a GL 3.3 core context; frames follow the real clock. Returns false with
// `error` set when no window could be opened.
bool RunDesktopLoop(Engine& engine, const RunOptions& options, std::string* error,
                    autopilot::Autopilot* autopilot = nullptr);

}  // namespace ks
