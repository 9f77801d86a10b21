#pragma once
// Stand-ins for the scenes whose content is still being built (the menu and the drive), so the
// flow from the first scene to a drive can be run and tested end to end today, and the town
// driven around in a taxi.
namespace ks {

class Engine;

void BuildStandInMenu(Engine& engine);
void BuildStandInDrive(Engine& engine);

}  // namespace ks
