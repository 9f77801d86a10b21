#pragma once
// The traffic root ("TrafficData"): owns the network the cars drive, builds a junction object with
// its controller and one node per approach group, spawns cars under itself, and keeps the cars'
// places so each can see the one ahead. Each stand-alone signal of the network gets a node too,
// under this object; whatever runs that signal sets the node's mode. It also knows the player's car (junction lights
// and the spawner measure distances from it) and asks a hook whether a crossing has people on it.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/run_static.h"
#include "engine/scene/component.h"
#include "packages/traffic/traffic_mode.h"
#include "packages/traffic/traffic_network.h"

namespace ks {

class GameObject;
class Transform;
class JunctionController;
class TrafficCar;
class TrafficNode;

class TrafficSystem : public Component {
 public:
  // The current taxi; set by whoever places it.
  static inline RunStatic<Ref<GameObject>> player{};
  static Transform* PlayerTransform();

  // True while people are on the crossing (the pedestrian side fills it in); unset: never.
  std::function<bool(int crossing)> IsCrossingOccupied;
  // Called on every spawned car before it wakes, to give it looks (meshes, lights).
  std::function<void(GameObject& car)> dressCar;
  // The physics layer of the cars' forward sensing volumes. They look for the taxi's body only:
  // a layer kept off the town's ground saves a mesh test per car on every step.
  int sensorLayer = 0;

  // Takes the network (finished here) and builds the junctions under this object. Call it once,
  // before any car is spawned: the cars drive along its paths.
  void SetNetwork(TrafficNetwork network);
  const TrafficNetwork& network() const { return network_; }
  const std::vector<JunctionController*>& junctions() const { return junctions_; }
  TrafficNode* NodeFor(int junction, int group) const;
  // The node of a stand-alone signal (TrafficNetwork::signalCount of them), or null.
  TrafficNode* SignalNode(int signal) const;
  // The mode at the end of a lane: its node's, or Go where no signal stands.
  TrafficMode ModeAtEnd(int lane) const;
  bool CrossingOccupied(int crossing) const { return IsCrossingOccupied && IsCrossingOccupied(crossing); }

  // A car on `lane`, `along` metres from its start, tagged "Vehicle".
  TrafficCar& SpawnCar(int lane, float along);

  // The cars and where they are, as of this physics step: per segment, sorted by distance along.
  void Register(TrafficCar& car);
  void Unregister(TrafficCar& car);
  const std::vector<TrafficCar*>& cars() const { return cars_; }
  const std::vector<std::pair<float, TrafficCar*>>& CarsOn(int segment);

 private:
  void Rebuild();
  TrafficNetwork network_;
  std::vector<JunctionController*> junctions_;
  std::vector<std::vector<TrafficNode*>> nodes_;
  std::vector<TrafficNode*> signalNodes_;
  std::vector<TrafficCar*> cars_;
  std::vector<std::vector<std::pair<float, TrafficCar*>>> occupancy_;
  double builtAt_ = -1.0;
  int64_t builtFrame_ = -1;
  bool dirty_ = true;
};

}  // namespace ks
