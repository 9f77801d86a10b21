#pragma once
// The "_GamePlay" scene, loaded on top of a city: the drive controller with its timer and HUD,
// the spawner with the taxis, passengers and destination marker, the route line, the chase
// camera and the drive's keys. Without a city it logs that and runs without the city's roots.
namespace ks {

class Engine;

void BuildDriveScene(Engine& engine);

}  // namespace ks
