#pragma once
// A stand-in for the main menu while its content is still being built: the title screen, so the
// flow from the first scene to a drive can be run and tested end to end today.
namespace ks {

class Engine;

void BuildStandInMenu(Engine& engine);

}  // namespace ks
