#pragma once
// The looks of the town's traffic: a low-poly car body in one of a few street colours, given to
// each car the traffic system spawns (its dressCar hook).
namespace ks {

class GameObject;

void DressTrafficCar(GameObject& car);

}  // namespace ks
