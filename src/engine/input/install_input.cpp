/*
 * Turns the headless flag into the service's options, leaving configDir empty when headless, and
 * gives the engine ownership of the new Input.
 */
#include "engine/input/install_input.h"

#include <memory>

#include "engine/files/data_paths.h"
#include "engine/scene/engine.h"

namespace ks {

Input& InstallInput(Engine& engine, bool headless) {
  Input::Options options;
  options.useSdl = !headless;
  if (!headless) options.configDir = DefaultConfigDir();
  return engine.Install(std::make_unique<Input>(engine, std::move(options)));
}

}  // namespace ks
