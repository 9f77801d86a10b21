/*
 * Poses the wheel anchors each LateUpdate from the chassis's per-wheel state, after Awake has
 * looked up the chassis and controller; spin_ carries each wheel's angle from frame to frame.
 */
#include "content/taxis/taxi_wheels.h"

#include <cmath>

#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "packages/vehicle/vehicle_chassis.h"
#include "packages/vehicle/vehicle_controller.h"

namespace ks {

void TaxiWheels::Awake() {
  chassis_ = gameObject().GetComponent<vehicle::VehicleChassis>();
  controller_ = gameObject().GetComponent<vehicle::VehicleController>();
}

void TaxiWheels::LateUpdate() {
  if (!chassis_) {
    if (!warned_) engine().log().Warning("TaxiWheels: " + gameObject().name + " has no vehicle chassis");
    warned_ = true;
    return;
  }
  const vehicle::VehicleTuning& t = chassis_->tuning();
  const float dt = engine().time().deltaTime;
  for (int i = 0; i < vehicle::VehicleChassis::kWheelCount; ++i) {
    GameObject* wheel = anchors[static_cast<size_t>(i)].get();
    if (!wheel) continue;  // taken off
    Transform* anchor = &wheel->transform();
    const vehicle::RaycastWheel& w = chassis_->wheel(i);
    float& spin = spin_[static_cast<size_t>(i)];
    // Distance rolled divided by radius gives radians: 10 m/s on a 0.3 m wheel for 0.02 s adds
    // about 38.2 degrees. The fmod keeps the stored angle within one turn, so it loses no
    // precision on a long drive.
    spin = std::fmod(spin + w.forwardSpeed() / t.wheels.radiusM * dt * (180.0f / 3.14159265f), 360.0f);
    const bool front = i == vehicle::VehicleChassis::kFrontLeft || i == vehicle::VehicleChassis::kFrontRight;
    const float steer = front && controller_ ? controller_->steerAngle() : 0.0f;
    // The anchor hangs below the mount by the unused travel: 0.2 m of travel with 0.05 m
    // compressed puts it 0.15 m down.
    anchor->SetLocalPosition(w.mount() - Vec3(0.0f, t.wheels.suspensionTravelM - w.compression(), 0.0f));
    anchor->SetLocalRotation(Euler(spin, steer, 0.0f));
  }
}

}  // namespace ks
