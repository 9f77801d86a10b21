#include "app/autopilot/driver.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"
#include "game/drive/city_roots.h"
#include "packages/traffic/traffic_car.h"
#include "packages/traffic/traffic_node.h"
#include "packages/traffic/traffic_system.h"
#include "packages/vehicle/steering.h"
#include "packages/vehicle/vehicle_controller.h"

namespace ks::autopilot {

namespace {

constexpr float kComfortBraking = 3.0f;    // m/s² it plans to slow down with
constexpr float kSideAcceleration = 2.5f;  // m/s² a curve may ask of the passengers
constexpr float kBumper = 2.4f;            // m from the taxi's centre to its front
constexpr float kStopMargin = 1.5f;        // m left before a stop line or a zebra
constexpr float kCarGap = 3.0f;            // m to a car ahead, bumper to bumper
constexpr float kCarLength = 4.5f;
constexpr float kLaneHalfWidth = 1.8f;
constexpr float kLookRoute = 60.0f;      // m of the route it looks along
constexpr float kOffRoute = 6.0f;        // m from the route: plan again
constexpr float kGoalMoved = 6.0f;       // m: a goal this far from the planned one is new
constexpr double kRetryPlanAfter = 2.0;  // s between attempts while no route is found
constexpr double kStuckAfter = 2.0;      // s standing still while wanting to go
constexpr double kReverseFor = 3.5;      // s backing off when stuck
constexpr double kBlockedFor = 6.0;      // s held up by traffic before edging on
constexpr double kEdgeOnFor = 3.0;       // s it edges on regardless of the cars
constexpr float kCreepSpeed = 3.0f;      // m/s while edging on
constexpr float kBlockedAhead = 8.0f;    // m: where along the route a blockage is taken to be
constexpr double kAvoidFor = 90.0;       // s a blocked stretch is left out of plans
constexpr float kLaneSearch = 9.0f;      // m to the nearest lane of the right direction
constexpr float kAnyLaneSearch = 25.0f;

float FlatLength(Vec3 v) { return glm::length(Vec2(v.x, v.z)); }

// The speed from which `distance` is enough to slow to `endSpeed`.
float SpeedToStopIn(float distance, float endSpeed = 0.0f) {
  return std::sqrt(std::max(0.0f, endSpeed * endSpeed + 2.0f * kComfortBraking * std::max(0.0f, distance)));
}

bool IsObstacleTag(const GameObject& o) {
  return o.CompareTag("People") || o.CompareTag("Vehicle") || o.CompareTag("Traffic") || o.CompareTag("Customer");
}

}  // namespace

TrafficSystem* Driver::Traffic() {
  if (!traffic_) {
    ground_.Reset();
    if (CityRoots* roots = CityRoots::Find(engine_)) {
      if (roots->TrafficData) traffic_ = roots->TrafficData->GetComponent<TrafficSystem>();
      ground_ = roots->ground;
    }
  }
  return traffic_.get();
}

std::optional<Vec3> Driver::FarPlace(GameObject& taxi, int n) {
  TrafficSystem* traffic = Traffic();
  if (!traffic || traffic->network().lanes.empty()) return std::nullopt;
  const auto& lanes = traffic->network().lanes;
  const Vec3 at = taxi.transform().position();
  const size_t count = lanes.size();
  // Steps through the lanes in a scattered but repeatable order.
  for (size_t tries = 0; tries < count; ++tries) {
    const size_t lane = (static_cast<size_t>(n) * 7919u + tries * 104729u) % count;
    const TrafficPath& path = lanes[lane].path;
    if (path.length() < 20.0f) continue;
    const Vec3 p = path.PointAt(path.length() * 0.5f);
    const float d = FlatLength(p - at);
    if (d > 120.0f && d < 400.0f) return p;
  }
  return lanes[static_cast<size_t>(n) % count].path.PointAt(0.0f);
}

void Driver::TryAnotherWay(double now) {
  if (route_)
    if (const int ahead = route_->road.SegmentAt(s_ + kBlockedAhead); ahead >= 0) avoid_.push_back({ahead, now});
  reverseUntil_ = now + kReverseFor;
  reverseSteer_ = 0.0f;
  route_.reset();
  plannedAt_ = now - kRetryPlanAfter + kReverseFor;
}

void Driver::Forget() {
  route_.reset();
  arrived_ = false;
  lost_ = false;
  plannedAt_ = -100.0;
  slowSince_ = -1.0;
}

bool Driver::Plan(GameObject& taxi, Vec3 goal, Vec3 goalHeading, double now) {
  plannedAt_ = now;
  route_.reset();
  TrafficSystem* traffic = Traffic();
  if (!traffic) return false;
  const TrafficNetwork& net = traffic->network();
  const Transform& t = taxi.transform();
  std::optional<LanePlace> from = NearestLane(net, t.position(), t.forward(), kLaneSearch);
  if (!from) from = NearestLane(net, t.position(), Vec3(0.0f), kAnyLaneSearch);
  std::optional<LanePlace> to = NearestLane(net, goal, goalHeading, kLaneSearch);
  if (!to) to = NearestLane(net, goal, Vec3(0.0f), kAnyLaneSearch);
  if (!from || !to) return false;
  std::erase_if(avoid_, [now](const std::pair<int, double>& a) { return now - a.second > kAvoidFor; });
  std::vector<int> avoid;
  for (const auto& a : avoid_) avoid.push_back(a.first);
  std::optional<RoadRoute> road = PlanRoadRoute(net, *from, *to, avoid);
  if (!road && !avoid.empty()) road = PlanRoadRoute(net, *from, *to);
  if (!road || road->path.points().size() < 2) return false;
  Route r{std::move(*road), {}, from->along};
  const auto& points = r.road.path.points();
  r.along.resize(points.size(), 0.0f);
  for (size_t i = 1; i < points.size(); ++i) r.along[i] = r.along[i - 1] + glm::length(points[i] - points[i - 1]);
  route_ = std::move(r);
  plannedOn_ = traffic;
  planOffset_ = from->offset;
  goal_ = goal;
  s_ = 0.0f;
  return true;
}

float Driver::Progress(Vec3 at, float* offset) const {
  const auto& points = route_->road.path.points();
  const auto& along = route_->along;
  float best = s_, bestDistance = 1e9f;
  for (size_t i = 1; i < points.size(); ++i) {
    if (along[i] < s_ - 10.0f) continue;
    if (along[i - 1] > s_ + 30.0f) break;
    const Vec3 a = points[i - 1], b = points[i];
    const Vec3 ab = b - a;
    const float len2 = std::max(1e-6f, ab.x * ab.x + ab.z * ab.z);
    const float u = std::clamp(((at.x - a.x) * ab.x + (at.z - a.z) * ab.z) / len2, 0.0f, 1.0f);
    const float d = FlatLength(a + ab * u - at);
    if (d < bestDistance) {
      bestDistance = d;
      best = along[i - 1] + u * (along[i] - along[i - 1]);
    }
  }
  *offset = bestDistance;
  return best;
}

float Driver::ObstacleAhead(GameObject& taxi, float speed) const {
  Physics* physics = engine_.Get<Physics>();
  if (!physics) return 1e9f;
  const Transform& t = taxi.transform();
  QueryOptions q;
  q.ignoreBody = taxi.GetComponent<Rigidbody>();
  const float reach = 4.0f + speed * 1.5f;
  const Vec3 origin = t.position() + t.forward() * kBumper + kUp * 0.7f;
  float nearest = 1e9f;
  for (const float side : {-0.7f, 0.0f, 0.7f}) {
    auto hit = physics->Raycast(origin + t.right() * side, t.forward(), reach, q);
    if (!hit || !hit->collider) continue;
    const GameObject* o = &hit->collider->gameObject();
    if (ground_ && o == ground_.get()) continue;
    bool obstacle = false;
    for (int up = 0; o && up < 4 && !obstacle; ++up, o = o->parent()) obstacle = IsObstacleTag(*o);
    if (obstacle) nearest = std::min(nearest, hit->distance);
  }
  return nearest;
}

float Driver::AllowedSpeed(GameObject& taxi, float s, float speed, TrafficSystem* traffic, float* rules) const {
  const Route& r = *route_;
  const TrafficPath& path = r.road.path;
  const float length = path.length();
  float allowed = kCruiseSpeed;

  // Curves: the sharpest bend within reach, with room to slow down for it.
  for (float d = 0.0f; d < kLookRoute && s + d < length; d += 2.5f) {
    const float turn = std::fabs(path.TurnBetween(s + d, std::min(length, s + d + 8.0f)));
    if (turn < 3.0f) continue;
    const float curvature = glm::radians(turn) / 8.0f;
    allowed = std::min(allowed, SpeedToStopIn(d, std::sqrt(kSideAcceleration / curvature)));
  }
  // The goal itself.
  allowed = std::min(allowed, SpeedToStopIn(length - s - 0.3f));
  if (traffic) {
    // Red (and amber while it can still stop): the bumper stays behind the line.
    for (const RouteStop& stop : r.road.signals) {
      const float distance = stop.at - s - kBumper - 0.5f;
      if (distance < -0.5f || distance > kLookRoute) continue;
      const TrafficNode* node = stop.signal >= 0 ? traffic->SignalNode(stop.signal) : nullptr;
      const TrafficMode mode = stop.signal >= 0 ? (node ? node->mode : TrafficMode::Go) : traffic->ModeAtEnd(stop.lane);
      const bool canStop = speed * speed / (2.0f * 5.0f) < distance + 0.5f;
      if (mode == TrafficMode::Stop || (mode == TrafficMode::Wait && canStop))
        allowed = std::min(allowed, SpeedToStopIn(distance));
    }
    // People on a zebra ahead.
    for (const RouteYield& y : r.road.yields) {
      const float distance = y.at - s - kBumper - kStopMargin;
      if (distance < -1.0f || distance > kLookRoute) continue;
      if (traffic->CrossingOccupied(y.crossing)) allowed = std::min(allowed, SpeedToStopIn(distance));
    }
  }
  *rules = allowed;
  if (ignoreTrafficUntil_ > engine_.time().time) return std::min(allowed, kCreepSpeed);
  if (traffic) {
    // Cars on the segments ahead, and whoever drives across the next junction link's path.
    const TrafficNetwork& net = traffic->network();
    const auto& segments = r.road.segments;
    bool junctionChecked = false;
    for (size_t i = 0; i < segments.size(); ++i) {
      const auto [start, segment] = segments[i];
      if (start - s > kLookRoute) break;
      const float end = i + 1 < segments.size() ? segments[i + 1].first : length;
      if (end < s) continue;
      // Where the segment's own distance 0 lies along the route (the first piece may start part-way).
      const float origin = i == 0 ? start - r.firstAlong : start;
      for (const auto& [along, car] : traffic->CarsOn(segment)) {
        const float at = origin + along;
        if (at <= s) continue;
        allowed = std::min(allowed, SpeedToStopIn(at - s - kCarLength - kCarGap));
        break;
      }
      if (net.IsLink(segment) && start > s && !junctionChecked) {
        junctionChecked = true;
        const float toEntry = start - s - kBumper - 1.0f;
        const TrafficLink& link = net.links[static_cast<size_t>(segment) - net.lanes.size()];
        if (speed * speed / (2.0f * 7.0f) <= toEntry + 0.5f)
          for (int other : link.conflicts)
            if (!traffic->CarsOn(net.LinkSegment(other)).empty()) {
              allowed = std::min(allowed, SpeedToStopIn(toEntry));
              break;
            }
      }
    }
    // Cars near the route ahead on other segments (turning in, crossing).
    const Vec3 at = taxi.transform().position();
    for (const TrafficCar* car : traffic->cars()) {
      if (!car || !car->gameObject().activeInHierarchy()) continue;
      const Vec3 p = car->transform().position();
      if (FlatLength(p - at) > kLookRoute) continue;
      const float along = path.Project(p);
      if (along < s || along > s + kLookRoute) continue;
      if (FlatLength(path.PointAt(along) - p) > kLaneHalfWidth) continue;
      allowed = std::min(allowed, SpeedToStopIn(along - s - kCarLength - kCarGap));
    }
  }
  // Anything standing in the way (people stepping off the kerb, a stalled car).
  const float obstacle = ObstacleAhead(taxi, speed);
  if (obstacle < 1e8f) allowed = std::min(allowed, SpeedToStopIn(obstacle - kStopMargin));
  return allowed;
}

DriveCommand Driver::DriveTo(GameObject& taxi, Vec3 goal, Vec3 goalHeading, double now) {
  // Backing off after getting stuck, wheels turned the other way.
  if (now < reverseUntil_) return DriveCommand{-0.6f, reverseSteer_, false};
  TrafficSystem* traffic = Traffic();
  // A goal that moved (a passenger stepping towards the kerb) is planned for at once.
  if (route_ && (plannedOn_ != traffic || FlatLength(goal - goal_) > kGoalMoved)) {
    route_.reset();
    plannedAt_ = -100.0;
  }
  if (!route_) {
    arrived_ = false;
    if (now - plannedAt_ < kRetryPlanAfter && plannedAt_ >= 0.0) return Hold();
    lost_ = !Plan(taxi, goal, goalHeading, now);
    if (lost_) return Hold();
  }
  auto* controller = taxi.GetComponent<vehicle::VehicleController>();
  const Transform& t = taxi.transform();
  const Vec3 at = t.position();
  const float speed = controller ? controller->forwardSpeed() : 0.0f;
  float offset = 0.0f;
  s_ = Progress(at, &offset);
  // Planned from off the lane (pushed aside, after backing off), it may start that far off.
  if (offset > std::max(kOffRoute, planOffset_ + 3.0f)) {
    route_.reset();
    plannedAt_ = -100.0;
    return Hold();
  }
  const TrafficPath& path = route_->road.path;
  const float length = path.length();

  const float remaining = length - s_;
  arrived_ = remaining < kArrivedWithin && std::fabs(speed) < kStillBelow;
  if (remaining < kArrivedWithin * 0.5f || arrived_) return Hold();

  // Steering: pure pursuit of a point ahead on the route, from the rear axle.
  const float lookAhead = std::clamp(3.5f + 0.5f * std::fabs(speed), 4.5f, 12.0f);
  const float target = s_ + lookAhead;
  Vec3 aim = path.PointAt(std::min(target, length));
  if (target > length) aim += path.DirectionAt(length) * (target - length);
  float wheelbase = 2.7f, rearAxle = -1.35f, maxAngle = 35.0f;
  if (controller) {
    const auto& tuning = controller->tuning();
    rearAxle = tuning.wheels.rearAxleM;
    wheelbase = tuning.wheels.frontAxleM - tuning.wheels.rearAxleM;
    maxAngle = vehicle::SpeedSensitiveSteering(tuning.steering).MaxAngle(controller->speedKmh());
  }
  const Vec3 rear = at + t.forward() * rearAxle;
  const Vec3 to = aim - rear;
  const float x = glm::dot(to, t.right()), z = glm::dot(to, t.forward());
  const float curvature = 2.0f * x / std::max(1e-3f, x * x + z * z);
  const float angle = glm::degrees(std::atan(wheelbase * curvature));
  DriveCommand c;
  c.horizontal = std::clamp(angle / std::max(1.0f, maxAngle), -1.0f, 1.0f);

  // Speed: the slowest of what lies ahead.
  float rules = 0.0f;
  const float allowed = AllowedSpeed(taxi, s_, speed, traffic, &rules);
  // Held up by traffic (or by cars waiting for the taxi) for long: edge on past it.
  if (allowed < 0.3f && rules > 1.0f && std::fabs(speed) < 0.3f) {
    if (blockedSince_ < 0.0) blockedSince_ = now;
    if (now - blockedSince_ > kBlockedFor) {
      blockedSince_ = -1.0;
      ignoreTrafficUntil_ = engine_.time().time + kEdgeOnFor;
    }
  } else {
    blockedSince_ = -1.0;
  }
  const float error = allowed - speed;
  if (allowed < 0.3f && speed < 1.0f) {
    c.brake = true;
  } else {
    c.vertical = std::clamp(0.4f * error + (allowed > 0.5f ? 0.2f : 0.0f), -1.0f, 1.0f);
    // Slowing from a crawl: the brake, never the reverse gear.
    if (c.vertical < 0.0f && speed < 1.5f) {
      c.vertical = 0.0f;
      c.brake = true;
    }
  }

  // Stuck: wanting to go, but standing still for a while.
  const bool wantsToGo = allowed > 1.5f;
  if (wantsToGo && std::fabs(speed) < 0.3f) {
    if (slowSince_ < 0.0) slowSince_ = now;
    if (now - slowSince_ > kStuckAfter) {
      slowSince_ = -1.0;
      reverseUntil_ = now + kReverseFor;
      reverseSteer_ = -c.horizontal;
      // Whatever blocks the way may stay there (a car waiting for the taxi): the next plan
      // leaves out the stretch just ahead for a while.
      if (const int ahead = route_->road.SegmentAt(s_ + kBlockedAhead); ahead >= 0) avoid_.push_back({ahead, now});
      route_.reset();  // plan again from wherever backing off ends
      plannedAt_ = now - kRetryPlanAfter + kReverseFor;
      return DriveCommand{-0.6f, reverseSteer_, false};
    }
  } else {
    slowSince_ = -1.0;
  }
  return c;
}

}  // namespace ks::autopilot
