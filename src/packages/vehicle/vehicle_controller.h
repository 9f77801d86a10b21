#pragma once
// The vehicle controller: turns a driver's input into engine, gearbox, brakes and steering for
// the chassis on the same object, burns fuel, and reports speed, rpm and gear. Disabled, it
// gives no throttle and holds the brakes. The player's input (with its on-screen mode) is built
// in; an autopilot or AI driver plugs in its own input source instead.
#include "engine/scene/component.h"
#include "packages/vehicle/brakes.h"
#include "packages/vehicle/car_engine.h"
#include "packages/vehicle/fuel_tank.h"
#include "packages/vehicle/gearbox.h"
#include "packages/vehicle/player_vehicle_input.h"
#include "packages/vehicle/steering.h"
#include "packages/vehicle/vehicle_tuning.h"

namespace ks {
class Rigidbody;
}

namespace ks::vehicle {

class VehicleChassis;

class VehicleController : public Component {
 public:
  explicit VehicleController(const VehicleTuning& tuning);

  // Reports
  float speedKmh() const;      // the body's speed × 3.6
  float forwardSpeed() const;  // m/s along the vehicle's heading (negative backwards)
  float rpm() const { return engine_.rpm(); }
  int gear() const { return gearbox_.gear(); }  // -1 reverse, 1.. forward
  float steerAngle() const { return steering_.angle(); }
  bool engineRunning() const { return engine_.running(); }
  const VehicleInput& lastInput() const { return lastInput_; }

  // Engine
  void StartEngine();
  void StopEngine() { engine_.Stop(); }
  void ToggleEngine() { engine_.running() ? StopEngine() : StartEngine(); }

  // Input: the player's, unless another source drives (nullptr gives it back to the player).
  PlayerVehicleInput playerInput;
  void SetInputSource(VehicleInputSource* source) { source_ = source; }
  void SetInputMode(InputMode mode) { playerInput.SetMode(mode); }
  InputMode inputMode() const { return playerInput.mode; }

  // The tank: capacity 1, consumption on, rate 0.0015, set when the controller is created.
  FuelTank fuelTank;

  const VehicleTuning& tuning() const { return tuning_; }

  void Awake() override;
  void OnDisable() override;
  void FixedUpdate() override;

 private:
  VehicleTuning tuning_;
  CarEngine engine_;
  AutomaticGearbox gearbox_;
  Brakes brakes_;
  SpeedSensitiveSteering steering_;
  VehicleInputSource* source_ = nullptr;
  VehicleInput lastInput_;
  // The tank, not the driver, stopped the engine: it starts again once there is fuel.
  bool ranDry_ = false;
  Rigidbody* body_ = nullptr;
  VehicleChassis* chassis_ = nullptr;
};

}  // namespace ks::vehicle
