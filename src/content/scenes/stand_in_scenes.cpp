/*
 * Forwards the menu scene's build to the title screen unchanged.
 */
#include "content/scenes/stand_in_scenes.h"

#include "content/scenes/title_screen.h"

namespace ks {

void BuildStandInMenu(Engine& engine) { BuildTitleScreen(engine); }

}  // namespace ks
