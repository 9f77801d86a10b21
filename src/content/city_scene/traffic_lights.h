#pragma once
// The town's junction lights: a pole with a three-lamp head at every signal head of the layout,
// each a TrafficLight showing the node of its approach group, with its stop volume past the stop
// line. Built under `parent` (the drive switches it on) once the network is set, so the nodes exist.
namespace ks {

class GameObject;
class TrafficSystem;
struct CityLayout;

void BuildTrafficLights(TrafficSystem& traffic, const CityLayout& city, GameObject& parent);

}  // namespace ks
