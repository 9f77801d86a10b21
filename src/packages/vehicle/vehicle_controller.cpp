#include "packages/vehicle/vehicle_controller.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "packages/vehicle/vehicle_chassis.h"

namespace ks::vehicle {

namespace {
constexpr float kRpmPerRadPerS = 60.0f / (2.0f * 3.14159265f);
}

VehicleController::VehicleController(const VehicleTuning& t)
    : tuning_(t), engine_(t.engine), gearbox_(t.gearbox), brakes_(t.brakes), steering_(t.steering) {
  fuelTank.capacity = 1.0f;
  fuelTank.consumption = true;
  fuelTank.rate = FuelTank::kTaxiConsumptionRate;
  fuelTank.SetLevel(1.0f);
}

void VehicleController::Awake() {
  body_ = gameObject().GetComponent<Rigidbody>();
  chassis_ = gameObject().GetComponent<VehicleChassis>();
  if (!body_ || !chassis_)
    engine().log().Warning("VehicleController on '" + gameObject().name + "' needs a Rigidbody and a VehicleChassis");
}

float VehicleController::speedKmh() const { return body_ ? body_->speed() * 3.6f : 0.0f; }

float VehicleController::forwardSpeed() const {
  return body_ ? glm::dot(body_->velocity(), transform().forward()) : 0.0f;
}

void VehicleController::StartEngine() {
  if (fuelTank.empty()) return;  // a dry engine does not start
  engine_.Start();
}

void VehicleController::OnDisable() {
  if (chassis_) chassis_->HoldBrakes();
}

void VehicleController::FixedUpdate() {
  if (!body_ || !chassis_) return;
  const float dt = engine().time().fixedDeltaTime;
  VehicleInput in = Sanitized(source_ ? source_->ReadVehicleInput() : playerInput.ReadVehicleInput());

  // Fuel burns at the rpm the engine ran at; a dry tank stops it, and a refill (at a station,
  // or by a reward) has it running again without the driver doing anything.
  fuelTank.Burn(engine_.rpm(), dt);
  if (fuelTank.empty()) {
    if (engine_.running()) ranDry_ = true;
    engine_.Stop();
    in.throttle = std::min(in.throttle, 0.0f);
  } else if (ranDry_) {
    ranDry_ = false;
    if (!engine_.running()) engine_.Start();
  }
  lastInput_ = in;

  // Throttle backwards means brake while rolling forwards, reverse once stopped (and the
  // mirror of that in reverse).
  const float v = forwardSpeed();
  if (in.throttle < -0.05f && v < 0.5f && gearbox_.gear() >= 1) gearbox_.SelectReverse();
  if (in.throttle > 0.05f && v > -0.5f && gearbox_.gear() < 1) gearbox_.SelectDrive();
  float drive = 0.0f, pedal = in.brake;
  if (gearbox_.gear() >= 1) {
    if (in.throttle >= 0.0f)
      drive = in.throttle;
    else
      pedal = std::max(pedal, -in.throttle);
  } else if (gearbox_.gear() < 0) {
    if (in.throttle <= 0.0f)
      drive = -in.throttle;
    else
      pedal = std::max(pedal, in.throttle);
  }

  // Engine speed follows the driven wheels; at a stand the clutch slips and lets it rev.
  float wheelSpeed = 0.0f;
  int driven = 0;
  for (int i = 0; i < VehicleChassis::kWheelCount; ++i) {
    if (!chassis_->driven(i) || !chassis_->wheel(i).grounded()) continue;
    wheelSpeed += std::fabs(chassis_->wheel(i).forwardSpeed());
    ++driven;
  }
  wheelSpeed = driven > 0 ? wheelSpeed / static_cast<float>(driven) : std::fabs(v);
  const float wheelRpm = wheelSpeed / tuning_.wheels.radiusM * kRpmPerRadPerS;
  gearbox_.Update(wheelRpm, drive, dt);
  const float launchRpm = engine_.idleRpm() + drive * (0.5f * engine_.redlineRpm() - engine_.idleRpm());
  engine_.SetRpm(std::max(gearbox_.EngineRpm(wheelRpm), launchRpm));

  float torque = engine_.Torque(drive);
  if (gearbox_.shifting()) torque = 0.0f;
  const float direction = gearbox_.gear() < 0 ? -1.0f : 1.0f;
  float wheelForce = torque * gearbox_.Ratio() * gearbox_.efficiency() / tuning_.wheels.radiusM * direction;
  // Engine braking never pushes a stopped car.
  if (torque < 0.0f && wheelSpeed < 1.0f) wheelForce = 0.0f;

  const float steer = steering_.Update(in.steer, speedKmh(), dt);
  std::array<WheelCommand, VehicleChassis::kWheelCount> cmds{};
  const int drivenCount = tuning_.wheels.drive == DriveWheels::All ? 4 : 2;
  for (int i = 0; i < VehicleChassis::kWheelCount; ++i) {
    WheelCommand& c = cmds[static_cast<size_t>(i)];
    const bool front = i == VehicleChassis::kFrontLeft || i == VehicleChassis::kFrontRight;
    c.steerDeg = front ? steer : 0.0f;
    c.driveForceN = chassis_->driven(i) ? wheelForce / static_cast<float>(drivenCount) : 0.0f;
    c.brakeForceN = front ? brakes_.FrontWheel(pedal) : brakes_.RearWheel(pedal, in.handbrake);
    c.sideGrip = !front && in.handbrake ? tuning_.wheels.handbrakeGrip : 1.0f;
  }
  chassis_->SetCommands(cmds);
}

}  // namespace ks::vehicle
