#include "packages/vehicle/raycast_wheel.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/transform.h"

namespace ks::vehicle {

void RaycastWheel::Simulate(Physics& physics, Rigidbody& body, const Transform& frame, const WheelCommand& cmd,
                            float massShare, float dt) {
  const Vec3 up = frame.up();
  const Vec3 origin = frame.TransformPoint(mount_);
  const float reach = tuning_.suspensionTravelM + tuning_.radiusM;
  QueryOptions q;
  q.ignoreBody = &body;
  const auto hit = physics.Raycast(origin, -up, reach, q);
  if (!hit) {
    grounded_ = false;
    compression_ = 0.0f;
    load_ = 0.0f;
    slip_ = 0.0f;
    forwardSpeed_ = 0.0f;
    return;
  }
  const float compression = std::clamp(reach - hit->distance, 0.0f, tuning_.suspensionTravelM);
  // The first touch has no earlier compression to compare with: spring only.
  const float rate = grounded_ ? (compression - compression_) / dt : 0.0f;
  grounded_ = true;
  contact_ = hit->point;
  compression_ = compression;
  load_ = std::max(0.0f, tuning_.springNPerM * compression + tuning_.damperNsPerM * rate);
  body.AddForceAtPosition(up * load_, hit->point);

  // The wheel's heading, laid flat on the ground.
  const Vec3 n = hit->normal;
  const Quat steer = glm::angleAxis(glm::radians(cmd.steerDeg), up);
  Vec3 heading = steer * frame.forward();
  heading = heading - n * glm::dot(heading, n);
  if (glm::dot(heading, heading) < 1e-8f) return;
  heading = glm::normalize(heading);
  const Vec3 side = glm::normalize(glm::cross(n, heading));  // the wheel's right

  const Vec3 v = body.GetPointVelocity(hit->point);
  const float along = glm::dot(v, heading);
  const float across = glm::dot(v, side);
  forwardSpeed_ = along;

  // Across: remove a share of the side slip each step.
  float lateral = -across * massShare / dt * tuning_.lateralStiffness;
  // Along: drive, then brakes and rolling resistance, which stop the wheel but never reverse it.
  float longitudinal = cmd.driveForceN;
  const float resist = cmd.brakeForceN + tuning_.rollingResistance * load_;
  if (resist > 0.0f) {
    const float toStop = -along * massShare / dt - longitudinal;
    longitudinal += std::clamp(toStop, -resist, resist);
  }
  // Both within the tyre's grip.
  const float grip = tuning_.grip * load_;
  const float sideGrip = grip * std::clamp(cmd.sideGrip, 0.0f, 1.0f);
  const float asked = std::hypot(longitudinal, lateral);
  slip_ = asked > grip && grip > 0.0f ? (asked - grip) / grip : 0.0f;
  if (std::fabs(lateral) > sideGrip) lateral = std::copysign(sideGrip, lateral);
  const float total = std::hypot(longitudinal, lateral);
  if (total > grip && total > 0.0f) {
    longitudinal *= grip / total;
    lateral *= grip / total;
  }
  // Pushing at the wheel's hub rather than the road keeps the body from rolling over in turns.
  const Vec3 at = hit->point + n * tuning_.radiusM;
  body.AddForceAtPosition(heading * longitudinal + side * lateral, at);
}

}  // namespace ks::vehicle
