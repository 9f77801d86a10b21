#pragma once
// One run of the game: the engine, its services and the scenes, driven by the headless loop or
// the desktop loop until the player quits, --frames is reached or a signal asks to stop.
#include "app/command_line.h"

namespace ks {

// Returns the process exit status; failures print one line on standard error.
int RunGame(const RunOptions& options);

}  // namespace ks
