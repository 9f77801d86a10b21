#pragma once
// The town's junction lights: a pole with a three-lamp head at every signal head of the layout,
// each a TrafficLight showing the node of its approach group, with its stop volume past the stop
// line. Built under `parent` (the drive switches it on) once the network is set, so the nodes exist.
namespace ks {

class GameObject;
class TrafficSystem;
struct CityLayout;

void BuildTrafficLights(TrafficSystem& traffic, const CityLayout& city, GameObject& parent);

// The stand-alone heads over the avenues' halfway crossings, on the same poles: each a
// SignalScript cycling on its own, its lamps small lights, its red-phase SignalTrigger over the
// lanes past its stop line, and a StandAloneSignal that holds those lanes' cars (the network's
// signal node of the same number) while it shows red. Also under `parent`, after SetNetwork.
void BuildSignalHeads(TrafficSystem& traffic, const CityLayout& city, GameObject& parent);

}  // namespace ks
