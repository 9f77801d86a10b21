#pragma once
// Stand-ins for the scenes whose content is still being built: they hold the objects the scene
// flow relies on (a city's camera, loading canvas, environment root and LoadNextScene), so the
// flow from the first scene to a drive can be run and tested end to end today.
namespace ks {

class Engine;

void BuildStandInMenu(Engine& engine);
void BuildStandInCity(Engine& engine, bool night);
void BuildStandInDrive(Engine& engine);

}  // namespace ks
