#pragma once
// One wheel: a ray down from its mount finds the ground; a spring and damper hold the body up,
// and the tyre pushes along and across the ground within its grip (a friction circle).
#include "engine/core/math.h"
#include "packages/vehicle/vehicle_tuning.h"

namespace ks {
class Physics;
class Rigidbody;
class Transform;
}  // namespace ks

namespace ks::vehicle {

struct WheelCommand {
  float steerDeg = 0.0f;     // road-wheel angle, positive right
  float driveForceN = 0.0f;  // along the wheel's heading, negative backwards
  float brakeForceN = 0.0f;  // at most this much against the wheel's motion
  float sideGrip = 1.0f;     // share of the side grip (the handbrake lowers it on the rear)
};

class RaycastWheel {
 public:
  RaycastWheel(const VehicleTuning::Wheels& t, Vec3 mountLocal) : tuning_(t), mount_(mountLocal) {}

  // One physics step: `massShare` is the part of the body's mass this wheel carries.
  void Simulate(Physics& physics, Rigidbody& body, const Transform& frame, const WheelCommand& cmd, float massShare,
                float dt);

  bool grounded() const { return grounded_; }
  float compression() const { return compression_; }    // metres, 0 (full droop) .. travel
  float load() const { return load_; }                  // newtons pressing the tyre down
  float forwardSpeed() const { return forwardSpeed_; }  // m/s of the ground under the wheel, along its heading
  float slip() const { return slip_; }                  // how far past its grip the tyre was asked to go (0: gripping)
  Vec3 mount() const { return mount_; }
  Vec3 contactPoint() const { return contact_; }

 private:
  VehicleTuning::Wheels tuning_;
  Vec3 mount_;
  bool grounded_ = false;
  float compression_ = 0.0f;
  float load_ = 0.0f;
  float forwardSpeed_ = 0.0f;
  float slip_ = 0.0f;
  Vec3 contact_{0.0f};
};

}  // namespace ks::vehicle
