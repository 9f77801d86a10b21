#pragma once
// A taxi to drive around the town until the drive is built: the city cab preset on the vehicle
// package, painted taxi yellow with a roof sign, read from the keyboard and pads, with the chase
// camera behind it. Traffic and people gather round it.
namespace ks {

class Engine;
class GameObject;
struct Placement;

GameObject& BuildStandInTaxi(Engine& engine, const Placement& start);

}  // namespace ks
