#pragma once
// Puts the input service into an engine. Desktop runs open pads through SDL and read the
// player's bindings from the config directory; headless runs touch no SDL and no config file,
// so they repeat exactly and take all their input injected.
#include "engine/input/input.h"

namespace ks {

class Engine;

Input& InstallInput(Engine& engine, bool headless);

}  // namespace ks
