#include "packages/traffic/waypoint_mover.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/scene/engine.h"
#include "packages/traffic/traffic_network.h"

namespace ks {

// Speed and pause state carry over; only the legs and the position start afresh.
void WaypointMover::SetPath(const TrafficPath& path, int id, float distance) {
  legs_.clear();
  legs_.push_back({&path, id});
  along_ = std::clamp(distance, 0.0f, path.length());
  Place();
}

void WaypointMover::Queue(const TrafficPath& path, int id) { legs_.push_back({&path, id}); }

void WaypointMover::Pause(float delay) {
  // Without this, a timed resume from an earlier call could end a newer pause.
  CancelInvoke(&WaypointMover::Resume);
  paused_ = true;
  speed_ = 0.0f;
  if (delay > 0.0f) Invoke(&WaypointMover::Resume, delay);
}

void WaypointMover::Resume() {
  CancelInvoke(&WaypointMover::Resume);
  paused_ = false;
}

float WaypointMover::remaining() const {
  float total = -along_;
  for (const Leg& l : legs_) total += l.path->length();
  return std::max(total, 0.0f);
}

void WaypointMover::FixedUpdate() {
  if (paused_ || legs_.empty()) {
    speed_ = 0.0f;
    return;
  }
  const float dt = engine().time().fixedDeltaTime;
  const float target = std::max(maxSpeed, 0.0f);
  // Limits the change per step: at 5 m/s with a 0.02 s step and the default rates, the new speed
  // lies between 4.84 and 5.05.
  speed_ = std::clamp(target, speed_ - braking * dt, speed_ + acceleration * dt);
  along_ += speed_ * dt;
  // The overshoot carries into the next leg, so 50.3 m on a 50 m leg becomes 0.3 m. Looping covers
  // legs shorter than one step.
  while (along_ > legs_.front().path->length() && legs_.size() > 1) {
    along_ -= legs_.front().path->length();
    legs_.pop_front();
  }
  if (along_ >= legs_.front().path->length()) {
    along_ = legs_.front().path->length();  // the end of the road: wait for more
    speed_ = 0.0f;
  }
  Place();
}

void WaypointMover::Place() {
  const TrafficPath& path = *legs_.front().path;
  const Vec3 at = path.PointAt(along_);
  // Heading from a point a little behind to one a little ahead rounds the corners of the polyline.
  const float reach = 1.5f;
  Vec3 ahead = along_ + reach <= path.length() || legs_.size() < 2
                   ? path.PointAt(along_ + reach)
                   : legs_[1].path->PointAt(along_ + reach - path.length());
  Vec3 behind = path.PointAt(along_ - reach);
  Vec3 dir = ahead - behind;
  dir.y = 0.0f;
  if (glm::length(dir) < 1e-3f) dir = path.DirectionAt(along_);
  dir = glm::normalize(dir);
  const Vec3 right(dir.z, 0.0f, -dir.x);
  transform().SetPosition(at + right * sideOffset + Vec3(0.0f, height, 0.0f));
  transform().SetRotation(LookRotation(dir));
}

}  // namespace ks
