/*
 * Builds the objects behind the traffic and answers the cars' questions about lights and about
 * each other. SetNetwork finishes the network and creates the controllers and nodes, in the same
 * order as its junctions, groups and signals, so that network numbers serve as indices here.
 * SpawnCar assembles a car and puts it on a lane; cars enter and leave cars_ through Register and
 * Unregister. CarsOn serves occupancy lists that Rebuild makes from cars_ only when they are out
 * of date.
 */
#include "packages/traffic/traffic_system.h"

#include <algorithm>
#include <string>

#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"
#include "packages/traffic/junction_controller.h"
#include "packages/traffic/traffic_car.h"
#include "packages/traffic/traffic_node.h"
#include "packages/traffic/volume_relay.h"
#include "packages/traffic/waypoint_mover.h"

namespace ks {

Transform* TrafficSystem::PlayerTransform() {
  GameObject* p = player.get().get();
  return p ? &p->transform() : nullptr;
}

void TrafficSystem::SetNetwork(TrafficNetwork network) {
  network_ = std::move(network);
  // Comes before the rest because it fills in each lane's junction and group, which ModeAtEnd
  // later uses to find the node.
  network_.Finish();
  junctions_.clear();
  nodes_.assign(network_.junctions.size(), {});
  Engine::ConstructionScope scope(engine());
  for (size_t j = 0; j < network_.junctions.size(); ++j) {
    const TrafficJunction& tj = network_.junctions[j];
    GameObject& jo = engine().CreateObject("Junction " + std::to_string(j), &gameObject());
    jo.transform().SetPosition(tj.position);
    // The offsets set below are 0, 10.5, 4.5 and 15 s for junctions 0 to 3, and the pattern
    // repeats after eleven junctions.
    auto& controller = jo.AddComponent<JunctionController>();
    // Neighbouring junctions start at different points of the cycle, so the town does not
    // switch all at once; the spread is fixed, so a run repeats.
    controller.offset = static_cast<float>((j * 7) % 11) * 1.5f;
    for (size_t g = 0; g < tj.groups.size(); ++g) {
      GameObject& no = engine().CreateObject("Node " + std::to_string(j) + "." + std::to_string(g), &jo);
      no.transform().SetPosition(tj.position);
      auto& node = no.AddComponent<TrafficNode>();
      node.junction = static_cast<int>(j);
      node.group = static_cast<int>(g);
      // Pushed in group order, because the controller takes a node's place in its list as the
      // group number.
      controller.nodes.push_back(&node);
      nodes_[j].push_back(&node);
    }
    junctions_.push_back(&controller);
  }
  signalNodes_.clear();
  for (int k = 0; k < network_.signalCount; ++k) {
    GameObject& no = engine().CreateObject("Signal node " + std::to_string(k), &gameObject());
    auto& node = no.AddComponent<TrafficNode>();
    node.signal = k;
    signalNodes_.push_back(&node);
  }
  // One list per segment, lanes first and then links; a new network needs new lists, and dirty_
  // has them filled at the next question.
  occupancy_.assign(network_.segmentCount(), {});
  dirty_ = true;
}

TrafficNode* TrafficSystem::NodeFor(int junction, int group) const {
  if (junction < 0 || junction >= static_cast<int>(nodes_.size())) return nullptr;
  const auto& groups = nodes_[junction];
  return group >= 0 && group < static_cast<int>(groups.size()) ? groups[group] : nullptr;
}

TrafficNode* TrafficSystem::SignalNode(int signal) const {
  return signal >= 0 && signal < static_cast<int>(signalNodes_.size()) ? signalNodes_[signal] : nullptr;
}

// A lane without a signalled junction has junction -1, for which NodeFor gives null, so its end
// counts as Go.
TrafficMode TrafficSystem::ModeAtEnd(int lane) const {
  if (lane < 0 || lane >= static_cast<int>(network_.lanes.size())) return TrafficMode::Go;
  const TrafficLane& l = network_.lanes[lane];
  const TrafficNode* node = NodeFor(l.junction, l.group);
  return node ? node->mode : TrafficMode::Go;
}

TrafficCar& TrafficSystem::SpawnCar(int lane, float along) {
  Engine::ConstructionScope scope(engine());
  GameObject& car = engine().CreateObject("TrafficCar", &gameObject());
  car.tag = "Vehicle";
  auto& body = car.AddComponent<Rigidbody>();
  body.useGravity = false;
  body.mass = 1200.0f;
  body.SetKinematic(true);
  auto& mover = car.AddComponent<WaypointMover>();
  auto& driver = car.AddComponent<TrafficCar>();

  GameObject& shell = engine().CreateObject("vehicle_collider", &car);
  shell.tag = "vehicle_collider";
  auto& box = shell.AddComponent<BoxCollider>();
  // The length comes from the driver's halfLength, 4.4 m by default, so the box matches the
  // distances the driver plans with; the driver must therefore be added first.
  box.size = Vec3(1.8f, 1.4f, driver.halfLength * 2.0f);
  box.center = Vec3(0.0f, 0.75f, 0.0f);

  // The forward sensing volume: the taxi entering it is a traffic contact, and a taxi standing
  // in it holds the car.
  GameObject& sensor = engine().CreateObject("TrafficSensor", &car);
  sensor.tag = "Traffic";
  sensor.layer = sensorLayer;
  // With a halfLength of 2.2 the centre lies 4.2 m ahead, and the 4 m long volume reaches from 2.2
  // to 6.2 m: it begins right at the bumper.
  sensor.transform().SetLocalPosition(Vec3(0.0f, 0.75f, driver.halfLength + 2.0f));
  auto& volume = sensor.AddComponent<BoxCollider>();
  volume.isTrigger = true;
  volume.size = Vec3(2.0f, 1.2f, 4.0f);
  auto& relay = sensor.AddComponent<VolumeRelay>();
  TrafficCar* d = &driver;
  relay.entered.AddListener([d](Collider& c) { d->SensorEntered(c); });
  relay.exited.AddListener([d](Collider& c) { d->SensorExited(c); });

  const int l = std::clamp(lane, 0, static_cast<int>(network_.lanes.size()) - 1);
  // A lane's index is also its segment number, so l serves as the id that the driver later reads
  // back from the mover's legs.
  mover.SetPath(network_.lanes[l].path, l, along);
  // Runs last, so the hook receives a car with its parts in place and its path set.
  if (dressCar) dressCar(car);
  return driver;
}

void TrafficSystem::Register(TrafficCar& car) {
  cars_.push_back(&car);
  dirty_ = true;
}

void TrafficSystem::Unregister(TrafficCar& car) {
  std::erase(cars_, &car);
  dirty_ = true;
}

// The first question in a new step or frame, or after a car came or went, rebuilds the lists;
// later ones in that step share the same snapshot. The returned reference shows new contents after
// the next rebuild, so callers should not keep it.
const std::vector<std::pair<float, TrafficCar*>>& TrafficSystem::CarsOn(int segment) {
  if (dirty_ || builtAt_ != engine().time().fixedTime || builtFrame_ != engine().time().frameCount) Rebuild();
  static const std::vector<std::pair<float, TrafficCar*>> kNone;
  return segment >= 0 && segment < static_cast<int>(occupancy_.size()) ? occupancy_[segment] : kNone;
}

void TrafficSystem::Rebuild() {
  for (auto& list : occupancy_) list.clear();
  for (TrafficCar* car : cars_) {
    // A car not yet placed reports -1 and is left out. The others appear only on the segment they
    // are on now, not on those their route leads to.
    const int s = car->segment();
    if (s >= 0 && s < static_cast<int>(occupancy_.size())) occupancy_[s].push_back({car->along(), car});
  }
  // Ascending distance is a promise to TrafficCar, which takes the first car ahead of it as the
  // nearest.
  for (auto& list : occupancy_)
    if (list.size() > 1) std::sort(list.begin(), list.end(), [](auto& a, auto& b) { return a.first < b.first; });
  builtAt_ = engine().time().fixedTime;
  builtFrame_ = engine().time().frameCount;
  dirty_ = false;
}

}  // namespace ks
