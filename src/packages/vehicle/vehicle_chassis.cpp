/*
 * Applies the forces of one physics step to the vehicle's rigid body: four wheels, the anti-roll
 * bars between them and air drag. The wheels act on the commands last stored by SetCommands or
 * HoldBrakes, which stay in force until replaced. The constructor stores braking commands, so a
 * chassis without a controller stands braked from its first step.
 */
#include "packages/vehicle/vehicle_chassis.h"

#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"

namespace ks::vehicle {

namespace {
// `side` is -1 for left and 1 for right: a 1.5 m track puts the mounts at x = -0.75 and 0.75.
RaycastWheel MakeWheel(const VehicleTuning::Wheels& w, float side, float z) {
  return RaycastWheel(w, Vec3(side * w.trackM * 0.5f, w.mountHeightM, z));
}
}  // namespace

VehicleChassis::VehicleChassis(const VehicleTuning& t)
    : tuning_(t),
      wheels_{MakeWheel(t.wheels, -1, t.wheels.frontAxleM), MakeWheel(t.wheels, 1, t.wheels.frontAxleM),
              MakeWheel(t.wheels, -1, t.wheels.rearAxleM), MakeWheel(t.wheels, 1, t.wheels.rearAxleM)} {
  HoldBrakes();
}

// Each of the four wheels gets half of maxForceN, with no front bias. steerDeg is left alone, so
// the front wheels keep their last angle.
void VehicleChassis::HoldBrakes() {
  for (auto& c : commands_) {
    c.driveForceN = 0.0f;
    c.brakeForceN = tuning_.brakes.maxForceN * 0.5f;
    c.sideGrip = 1.0f;
  }
}

bool VehicleChassis::driven(int i) const {
  switch (tuning_.wheels.drive) {
    case DriveWheels::Front:
      return i == kFrontLeft || i == kFrontRight;
    case DriveWheels::Rear:
      return i == kRearLeft || i == kRearRight;
    case DriveWheels::All:
      return true;
  }
  return false;
}

int VehicleChassis::groundedWheels() const {
  int n = 0;
  for (const auto& w : wheels_) n += w.grounded() ? 1 : 0;
  return n;
}

void VehicleChassis::FixedUpdate() {
  Rigidbody* body = gameObject().GetComponent<Rigidbody>();
  Physics* physics = engine().Get<Physics>();
  if (!body || !physics) {
    // Warns once per chassis, since this runs every physics step.
    if (!warned_) engine().log().Warning("VehicleChassis on '" + gameObject().name + "' needs a Rigidbody and physics");
    warned_ = true;
    return;
  }
  if (body->isKinematic()) return;  // held: nothing pushes it
  const float dt = engine().time().fixedDeltaTime;
  // An equal quarter of the mass for each wheel, wherever the centre of mass lies.
  const float share = body->mass / static_cast<float>(kWheelCount);
  for (size_t i = 0; i < wheels_.size(); ++i)
    wheels_[i].Simulate(*physics, *body, transform(), commands_[i], share, dt);

  // Anti-roll bars: a wheel pressed further in than its partner lifts it less.
  const Vec3 up = transform().up();
  // The pairing relies on the WheelIndex order: 0 and 1 are the front left and right, 2 and 3 the
  // rear.
  for (int axle = 0; axle < 2; ++axle) {
    RaycastWheel& l = wheels_[static_cast<size_t>(axle * 2)];
    RaycastWheel& r = wheels_[static_cast<size_t>(axle * 2 + 1)];
    const float f = (l.compression() - r.compression()) * tuning_.wheels.antiRollNPerM;
    if (l.grounded()) body->AddForceAtPosition(up * -f, transform().TransformPoint(l.mount()));
    if (r.grounded()) body->AddForceAtPosition(up * f, transform().TransformPoint(r.mount()));
  }

  // Air drag, growing with the square of speed.
  const Vec3 v = body->velocity();
  const float speed = glm::length(v);
  // v already carries one factor of speed and the bracket adds the second. With a drag area of 0.7
  // m² at 30 m/s that is 0.5 * 1.225 * 0.7 * 900, about 386 N against the motion.
  if (speed > 0.01f) body->AddForce(-v * (0.5f * kAirDensity * tuning_.body.dragAreaM2 * speed));
}

}  // namespace ks::vehicle
