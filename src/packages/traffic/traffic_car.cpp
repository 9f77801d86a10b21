#include "packages/traffic/traffic_car.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/physics/collider.h"
#include "engine/scene/engine.h"
#include "engine/scene/transform.h"
#include "packages/traffic/player_body.h"
#include "packages/traffic/traffic_node.h"
#include "packages/traffic/traffic_system.h"
#include "packages/traffic/waypoint_mover.h"

namespace ks {

int TrafficCar::segment() const { return mover_ && !mover_->legs().empty() ? mover_->legs().front().id : -1; }

float TrafficCar::along() const { return mover_ ? mover_->distanceAlong() : 0.0f; }

void TrafficCar::SensorEntered(Collider& other) {
  if (IsPlayerBody(other)) blockers_.push_back(&other);
}

// Takes out each entry of this collider, along with those whose collider no longer exists.
void TrafficCar::SensorExited(Collider& other) {
  std::erase_if(blockers_, [&](const Ref<Collider>& r) { return !r || r.get() == &other; });
}

void TrafficCar::Awake() {
  mover_ = gameObject().GetComponent<WaypointMover>();
  system_ = gameObject().GetComponentInParent<TrafficSystem>();
  if (!mover_ || !system_)
    engine().log().Warning("TrafficCar on " + gameObject().name +
                           " needs a WaypointMover and a TrafficSystem above it");
}

void TrafficCar::OnEnable() {
  if (system_) system_->Register(*this);
}

void TrafficCar::OnDisable() {
  if (system_) system_->Unregister(*this);
  blockers_.clear();
  passing_ = false;
  waitedForPlayer_ = sideTarget_ = 0.0f;
  if (mover_) mover_->sideOffset = 0.0f;
}

void TrafficCar::FixedUpdate() {
  if (!mover_ || !system_ || mover_->legs().empty()) return;
  StockRoute();
  mover_->maxSpeed = AllowedSpeed();
  const float dt = engine().time().fixedDeltaTime;
  const bool waiting = hold_ == Hold::Player && mover_->speed() < 0.1f && InJunction();
  waitedForPlayer_ = waiting ? waitedForPlayer_ + dt : 0.0f;
  if (!passing_ && waitedForPlayer_ >= playerPatience) {
    passing_ = true;
    passedBy_ = 0.0f;
  }
  GoRound(dt);
}

// On a junction's link, or at the head of the queue before one (the last few metres of its lane).
bool TrafficCar::InJunction() const {
  const TrafficNetwork& net = system_->network();
  const int seg = segment();
  if (seg < 0) return false;
  if (net.IsLink(seg)) return true;
  constexpr float kApproach = 12.0f;
  return net.PathOf(seg).length() - along() < kApproach;
}

// Steps aside from the player's car to the side with more room, drives by at a crawl, and eases
// back into its lane once the car is behind it.
void TrafficCar::GoRound(float dt) {
  std::erase_if(blockers_, [](const Ref<Collider>& r) { return !r || !r->isActiveAndEnabled(); });
  // Out of its sensor the player's car is beside it: it keeps wide until well past.
  constexpr float kPastAfter = 10.0f;  // m
  if (passing_ && blockers_.empty()) {
    passedBy_ += mover_->speed() * dt;
    if (passedBy_ >= kPastAfter) passing_ = false, sideTarget_ = 0.0f;
  }
  if (passing_ && !blockers_.empty()) {
    passedBy_ = 0.0f;
    const Transform& me = transform();
    const Vec3 right(me.forward().z, 0.0f, -me.forward().x);
    // Where the player's car sits across the car's own path (the car itself stands off it).
    const float lateral =
        glm::dot(blockers_.front()->transform().position() - me.position(), right) + mover_->sideOffset;
    sideTarget_ = std::clamp(lateral > 0.0f ? lateral - passingClearance : lateral + passingClearance, -widestSideStep,
                             widestSideStep);
  }
  // Out of the lane at a crawl, as a car pulls out of a queue with full lock; back in gently.
  const float rate = passing_ ? 1.2f : std::max(mover_->speed(), 1.0f) * 0.35f;  // m/s sideways
  mover_->sideOffset += std::clamp(sideTarget_ - mover_->sideOffset, -rate * dt, rate * dt);
}

// The last leg decides what follows: a link leads to its one target lane, a lane to a random link
// from its end. At most 8 segments are added in a step, so very short ones cannot keep the loop
// running.
void TrafficCar::StockRoute() {
  const TrafficNetwork& net = system_->network();
  for (int guard = 0; guard < 8 && mover_->remaining() < lookAhead + 20.0f; ++guard) {
    const int last = mover_->legs().back().id;
    if (net.IsLink(last)) {
      const int lane = net.links[last - net.lanes.size()].toLane;
      mover_->Queue(net.lanes[lane].path, lane);
      continue;
    }
    const std::vector<int>& out = net.lanes[last].links;
    if (out.empty()) return;
    const int pick = out[engine().random().Range(0, static_cast<int>(out.size()))];
    mover_->Queue(net.links[pick].path, net.LinkSegment(pick));
  }
}

// The speed from which comfortable braking just reaches endSpeed in time: 6 m before a stop at 3
// m/s² that is √(2 · 3 · 6) = 6 m/s. At or past the point only endSpeed is left.
float TrafficCar::SpeedFor(float distance, float endSpeed) const {
  return distance <= 0.0f ? endSpeed : std::sqrt(endSpeed * endSpeed + 2.0f * comfortBraking * distance);
}

float TrafficCar::AllowedSpeed() {
  const TrafficNetwork& net = system_->network();
  const auto& legs = mover_->legs();
  float allowed = cruiseSpeed;
  hold_ = Hold::None;
  auto limit = [&](float v, Hold why) {
    if (v < allowed) allowed = v, hold_ = why;
  };

  std::erase_if(blockers_, [](const Ref<Collider>& r) { return !r || !r->isActiveAndEnabled(); });
  if (passing_) {
    // Creeps while it pulls out, then drives by at a walking pace.
    const bool aside = std::abs(sideTarget_ - mover_->sideOffset) < 0.3f;
    limit(aside ? passingSpeed : 0.8f, Hold::Player);
  } else if (!blockers_.empty()) {
    limit(0.0f, Hold::Player);
  }

  // A car that stands can always stop: whatever it drove on into is forgotten.
  if (mover_->speed() < 0.1f) committedSegment_ = committedSignal_ = -1;
  bool committedAhead = false;
  if (committedSegment_ >= 0 &&
      std::none_of(legs.begin(), legs.end(), [&](const WaypointMover::Leg& l) { return l.id == committedSegment_; }))
    committedSegment_ = -1;

  const float mine = mover_->distanceAlong();
  float offset = -mine;  // from this car's centre to the start of leg i
  bool yieldChecked = false;
  for (size_t i = 0; i < legs.size() && offset < lookAhead; ++i) {
    const int seg = legs[i].id;
    const TrafficPath& path = *legs[i].path;

    for (const auto& [s, other] : system_->CarsOn(seg)) {
      if (other == this || (i == 0 && s <= mine)) continue;
      limit(SpeedFor(offset + s - halfLength - other->halfLength - gap, 0.0f), Hold::CarAhead);
      break;
    }

    if (net.IsLink(seg) && i > 0 && !yieldChecked) {
      // Give way before entering the junction to whoever drives across its path.
      yieldChecked = true;
      const TrafficLink& link = net.links[seg - net.lanes.size()];
      const float toEntry = offset - halfLength - stopMargin;
      const float v = mover_->speed();
      if (v * v / (2.0f * hardBraking) <= toEntry + 0.5f)
        for (int other : link.conflicts)
          if (!system_->CarsOn(net.LinkSegment(other)).empty()) {
            limit(SpeedFor(toEntry, 0.0f), Hold::Junction);
            break;
          }
    }

    if (net.IsLink(seg)) {
      const float turn = path.TurnBetween(0.0f, path.length());
      if (turn > 20.0f) {
        const float radius = path.length() / glm::radians(turn);
        limit(SpeedFor(offset, std::sqrt(cornerAcceleration * radius)), Hold::Curve);
      }
    }

    for (const TrafficYield& y : net.YieldsOf(seg)) {
      if (i == 0 && mine + halfLength > y.at) continue;  // already on it: clear it
      if (system_->CrossingOccupied(y.crossing))
        limit(SpeedFor(offset + y.at - halfLength - stopMargin, 0.0f), Hold::Crossing);
    }

    if (!net.IsLink(seg))
      for (const TrafficSignalStop& stop : net.lanes[seg].signals) {
        if (i == 0 && mine + halfLength > stop.at) continue;  // its front is over the line: drive on
        if (stop.signal == committedSignal_) {
          committedAhead = true;
          continue;
        }
        const TrafficNode* node = system_->SignalNode(stop.signal);
        const TrafficMode mode = node ? node->mode : TrafficMode::Go;
        if (mode != TrafficMode::Stop && mode != TrafficMode::Wait) continue;
        const float toLine = offset + stop.at - halfLength - stopMargin;
        const float v = mover_->speed();
        const float braking = mode == TrafficMode::Stop ? hardBraking : comfortBraking;
        if (v * v / (2.0f * braking) <= toLine + 0.5f) {
          limit(SpeedFor(toLine, 0.0f), Hold::Signal);
        } else {
          committedSignal_ = stop.signal;  // too close to stop: drive on through
          committedAhead = true;
        }
      }

    if (!net.IsLink(seg) && net.lanes[seg].junction >= 0 && seg != committedSegment_) {
      const TrafficMode mode = system_->ModeAtEnd(seg);
      if (mode == TrafficMode::Stop || mode == TrafficMode::Wait) {
        const float toLine = offset + net.lanes[seg].stopLine - halfLength - stopMargin;
        const float v = mover_->speed();
        const float braking = mode == TrafficMode::Stop ? hardBraking : comfortBraking;
        if (v * v / (2.0f * braking) <= toLine + 0.5f)
          limit(SpeedFor(toLine, 0.0f), Hold::Signal);
        else
          committedSegment_ = seg;  // too close to stop: drive on through
      }
    }
    offset += path.length();
  }
  if (!committedAhead) committedSignal_ = -1;
  return allowed;
}

}  // namespace ks
