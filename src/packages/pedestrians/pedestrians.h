#pragma once
// What the pedestrian package knows of the world around its people, one per engine: the
// player's vehicle (walkers look at it and step aside, the culler and the spawner measure from
// it), its speed, and the event raised when a passenger is killed.
//
// The drive wires:   player            the taxi's object (SpawnHandler.Selected_Taxi)
//                    playerSpeedKmh    VehicleController::speedKmh() of the taxi
//                    onCustomerKilled  → GamePlayScript.ResetVehicleOnDieCustomer()
// The town wires:    mayCross          its crossings' lights
#include <functional>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/scene/game_object.h"
#include "engine/scene/service.h"

namespace ks {

class Engine;
class PedestrianMovement;

class Pedestrians : public Service {
 public:
  Ref<GameObject> player;
  // The player's speed in km/h. Unset: the speed of the body that hit, converted.
  std::function<float()> playerSpeedKmh;
  // A person carrying a PassengerRequirement was killed (raised once, in the frame of the hit;
  // the object is being destroyed).
  Event<GameObject&> onCustomerKilled;
  // Asked while a person walks, of the ground just ahead: may they go on from `from` to `to`?
  // The town answers no at the kerb of a zebra whose traffic has green, so people wait there
  // until it says yes. Unset: always.
  std::function<bool(Vec3 from, Vec3 to)> mayCross;

  Transform* playerTransform() const { return player ? &player->transform() : nullptr; }

  // The people walking the town now (their movement enabled), for whoever must give way to
  // them: traffic at the zebra crossings.
  const std::vector<PedestrianMovement*>& walking() const { return walking_; }
  void StartedWalking(PedestrianMovement& walker);
  void StoppedWalking(PedestrianMovement& walker);

 private:
  std::vector<PedestrianMovement*> walking_;
};

// Installs the service (once; returns the installed one if already there).
Pedestrians& InstallPedestrians(Engine& engine);

}  // namespace ks
