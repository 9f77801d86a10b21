#include "app/autopilot/driver.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "app/autopilot/driving_rules.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"
#include "game/drive/city_roots.h"
#include "packages/traffic/traffic_car.h"
#include "packages/traffic/traffic_node.h"
#include "packages/traffic/traffic_system.h"
#include "packages/traffic/waypoint_mover.h"
#include "packages/vehicle/steering.h"
#include "packages/vehicle/vehicle_controller.h"

namespace ks::autopilot {

namespace {

constexpr float kSideAcceleration = 2.5f;  // m/s² a curve may ask of the passengers
constexpr float kBumper = 2.4f;            // m from the taxi's centre to its front
constexpr float kStopMargin = 1.5f;        // m left before a zebra or an obstacle
constexpr float kLineMargin = 0.5f;        // m left before a stop line
constexpr float kLookCross = 45.0f;        // m back along a crossing car's way it is watched
constexpr float kCarGap = 3.0f;            // m to a car ahead, bumper to bumper
constexpr float kCarLength = 4.5f;
constexpr float kLaneHalfWidth = 1.8f;
constexpr float kLookRoute = 60.0f;         // m of the route it looks along
constexpr float kOffRoute = 6.0f;           // m from the route: plan again
constexpr float kGoalMoved = 6.0f;          // m: a goal this far from the planned one is new
constexpr double kRetryPlanAfter = 2.0;     // s between attempts while no route is found
constexpr double kStuckAfter = 2.0;         // s standing still while wanting to go
constexpr double kReverseFor = 4.0;         // s backing off when stuck
constexpr float kBackSpeed = 1.0f;          // m/s backing off: it cannot see behind, so a touch is no crash
constexpr float kBackSpeedMost = 1.3f;      // m/s: braking above this while backing off
constexpr double kBlockedFor = 6.0;         // s held up by traffic before edging on
constexpr double kEdgeOnFor = 3.0;          // s it edges on regardless of the cars
constexpr float kCreepSpeed = 1.2f;         // m/s while edging on: a touch at this speed is no crash
constexpr float kCreepThrottle = 0.25f;     // the most throttle while edging on
constexpr float kCarefulNear = 9.0f;        // m to a traffic car that slows a careful driver to a creep
constexpr double kPassAfter = 1.0;          // s behind a car that waits for the taxi before going round
constexpr double kGiveUpFor = 10.0;         // s behind it, unable to go round, before another way
constexpr float kPassOffset = 3.3f;         // m out to the left while going round
constexpr float kPassMargin = 4.0f;         // m past the car before turning back in
constexpr float kPassReturn = 8.0f;         // m it takes to get back into the lane
constexpr float kPassClearAhead = 40.0f;    // m of the lane beside that must be free
constexpr double kReplanEvery = 3.0;        // s between plans made to keep clear of standing cars
constexpr double kAvoidStandingFor = 20.0;  // s a stretch with such cars is left out of plans
constexpr double kGiveWayFor = 6.0;         // s of giving way before only cars in the junction count
constexpr float kTurnSpeed = 0.7f;          // m/s while turning round
constexpr float kTurnSpeedMost = 1.1f;      // m/s: braking above this while turning round
constexpr float kTurnAcross = 3.6f;         // m left of its lane's centre before backing
constexpr float kTurnBack = 1.2f;           // m left of it before going forward again
constexpr double kTurnPhaseFor = 4.0;       // s of one move at most
constexpr double kTurnFor = 30.0;           // s of turning round at most
constexpr float kTurnedWithin = 0.8f;       // cosine: facing the other way within about 35°
constexpr float kBlockedAhead = 8.0f;       // m: where along the route a blockage is taken to be
constexpr double kAvoidFor = 90.0;          // s a blocked stretch is left out of plans
constexpr float kLaneSearch = 9.0f;         // m to the nearest lane of the right direction
constexpr float kAnyLaneSearch = 25.0f;

float FlatLength(Vec3 v) { return glm::length(Vec2(v.x, v.z)); }

bool IsObstacleTag(const GameObject& o) {
  return o.CompareTag("People") || o.CompareTag("Vehicle") || o.CompareTag("Traffic") || o.CompareTag("Customer");
}

}  // namespace

TrafficSystem* Driver::Traffic() {
  if (!traffic_) {
    ground_.Reset();
    closedOn_ = nullptr;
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

void Driver::TryAnotherWay(double now, float blockedAt) {
  if (route_)
    if (const int ahead = route_->road.SegmentAt(blockedAt >= 0.0f ? blockedAt : s_ + kBlockedAhead); ahead >= 0)
      avoid_.push_back({ahead, now});
  reverseUntil_ = now + kReverseFor;
  reverseSteer_ = 0.0f;
  route_.reset();
  plannedAt_ = now - kRetryPlanAfter + kReverseFor;
}

float Driver::remaining() const { return route_ ? route_->road.path.length() - s_ : -1.0f; }

void Driver::Forget() {
  route_.reset();
  pass_.reset();
  turn_.reset();
  arrived_ = false;
  lost_ = false;
  plannedAt_ = -100.0;
  slowSince_ = -1.0;
}

const std::vector<int>& Driver::ClosedLanes(const TrafficSystem& traffic) {
  if (closedOn_ == &traffic) return closed_;
  closedOn_ = &traffic;
  closed_.clear();
  // Road works stand in the lane itself: driving into them ends the level.
  const TrafficNetwork& net = traffic.network();
  for (const GameObject* works : engine_.FindGameObjectsWithTag("Hurdles")) {
    const Vec3 p = works->transform().position();
    for (size_t l = 0; l < net.lanes.size(); ++l) {
      const TrafficPath& path = net.lanes[l].path;
      if (path.points().size() < 2) continue;
      if (FlatLength(path.PointAt(path.Project(p)) - p) < kLaneHalfWidth) closed_.push_back(static_cast<int>(l));
    }
  }
  return closed_;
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
  const std::vector<int>& closed = ClosedLanes(*traffic);
  std::vector<int> avoid = closed;
  for (const auto& a : avoid_) avoid.push_back(a.first);
  std::optional<RoadRoute> road = PlanRoadRoute(net, *from, *to, avoid);
  if (!road && avoid.size() > closed.size()) road = PlanRoadRoute(net, *from, *to, closed);
  if (!road && !closed.empty()) road = PlanRoadRoute(net, *from, *to);
  if (!road || road->path.points().size() < 2) return false;
  Route r{std::move(*road), {}, from->along};
  const auto& points = r.road.path.points();
  r.along.resize(points.size(), 0.0f);
  for (size_t i = 1; i < points.size(); ++i) r.along[i] = r.along[i - 1] + glm::length(points[i] - points[i - 1]);
  route_ = std::move(r);
  committedStop_ = -1;
  pass_.reset();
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

float Driver::AllowedSpeed(GameObject& taxi, float s, float speed, TrafficSystem* traffic, float* rules) {
  const Route& r = *route_;
  const TrafficPath& path = r.road.path;
  const float length = path.length();
  float allowed = kCruiseSpeed;
  limit_ = Limit::None;
  blocker_ = {};
  auto limit = [&](float v, Limit why) {
    if (v < allowed) allowed = v, limit_ = why;
  };

  // Curves: the sharpest bend within reach, with room to slow down for it.
  for (float d = 0.0f; d < kLookRoute && s + d < length; d += 2.5f) {
    const float turn = std::fabs(path.TurnBetween(s + d, std::min(length, s + d + 8.0f)));
    if (turn < 3.0f) continue;
    const float curvature = glm::radians(turn) / 8.0f;
    limit(SpeedToStopIn(d, std::sqrt(kSideAcceleration / curvature)), Limit::Curve);
  }
  // The goal itself.
  limit(SpeedToStopIn(length - s - 0.3f), Limit::Goal);
  if (traffic) {
    // Red, and amber while it can still stop: the bumper stays behind the line.
    for (size_t i = 0; i < r.road.signals.size(); ++i) {
      const RouteStop& stop = r.road.signals[i];
      const float toLine = stop.at - s - kBumper - kLineMargin;
      if (toLine < -1.0f || toLine > kLookRoute) continue;
      const TrafficNode* node = stop.signal >= 0 ? traffic->SignalNode(stop.signal) : nullptr;
      const TrafficMode mode = stop.signal >= 0 ? (node ? node->mode : TrafficMode::Go) : traffic->ModeAtEnd(stop.lane);
      const bool committed = committedStop_ == static_cast<int>(i);
      const SignalAnswer answer = AtSignal(mode, toLine, speed, committed);
      if (answer.commit) committedStop_ = static_cast<int>(i);
      if (mode == TrafficMode::Go && committed) committedStop_ = -1;
      if (answer.stop) limit(answer.speed, Limit::Signal);
    }
    // People on a zebra ahead.
    for (const RouteYield& y : r.road.yields) {
      const float distance = y.at - s - kBumper - kStopMargin;
      if (distance < -1.0f || distance > kLookRoute) continue;
      if (traffic->CrossingOccupied(y.crossing)) limit(SpeedToStopIn(distance), Limit::Crossing);
    }
  }
  *rules = allowed;
  // Careful: with a car close by ahead or beside, walking pace, so no touch is more than that.
  if (careful && traffic)
    for (const TrafficCar* car : traffic->cars()) {
      const Vec3 d = car->transform().position() - taxi.transform().position();
      if (glm::length(Vec2(d.x, d.z)) < kCarefulNear && glm::dot(d, taxi.transform().forward()) > -kCarLength * 0.5f)
        limit(kCreepSpeed, Limit::Careful);
    }
  if (ignoreTrafficUntil_ > engine_.time().time) {
    limit(kCreepSpeed, Limit::EdgingOn);
    return allowed;
  }
  if (traffic) {
    // Cars on the segments ahead, and whoever is about to drive across the next junction link.
    const TrafficNetwork& net = traffic->network();
    const auto& segments = r.road.segments;
    bool junctionChecked = false, givingWay = false;
    for (size_t i = 0; i < segments.size(); ++i) {
      const auto [start, segment] = segments[i];
      if (start - s > kLookRoute) break;
      const float end = i + 1 < segments.size() ? segments[i + 1].first : length;
      if (end < s) continue;
      // Where the segment's own distance 0 lies along the route (the first piece may start part-way).
      const float origin = i == 0 ? start - r.firstAlong : start;
      for (const auto& [along, car] : traffic->CarsOn(segment)) {
        const float at = origin + along;
        if (at <= s || BeingPassed(car, at)) continue;
        const float lead = car && car->mover() ? car->mover()->speed() : 0.0f;
        const float before = allowed;
        limit(FollowSpeed(at - s - kBumper - (car ? car->halfLength : kCarLength * 0.5f), lead, kCarGap),
              Limit::CarAhead);
        if (allowed < before) blocker_ = {car, at};
        break;
      }
      if (net.IsLink(segment) && start > s && !junctionChecked) {
        junctionChecked = true;
        const float toEntry = start - s - kBumper - 1.0f;
        const TrafficLink& link = net.links[static_cast<size_t>(segment) - net.lanes.size()];
        // Too close to stop: better across than stopped in the way.
        // Given way for long (a queue that keeps coming): only those in the junction count.
        const bool patient = givingWaySince_ < 0.0 || engine_.time().time - givingWaySince_ < kGiveWayFor;
        if (speed * speed / (2.0f * 7.0f) <= toEntry + 0.5f &&
            CrossTrafficComing(*traffic, link, toEntry, end - start + kCarLength, speed, !patient)) {
          limit(SpeedToStopIn(toEntry), Limit::Junction);
          if (givingWaySince_ < 0.0) givingWaySince_ = engine_.time().time;
          givingWay = true;
        }
      }
    }
    if (!givingWay) givingWaySince_ = -1.0;
    // Cars near the route ahead on other segments (turning in, crossing).
    const Vec3 at = taxi.transform().position();
    for (const TrafficCar* car : traffic->cars()) {
      if (!car || !car->gameObject().activeInHierarchy()) continue;
      const Vec3 p = car->transform().position();
      if (FlatLength(p - at) > kLookRoute) continue;
      const float along = path.Project(p);
      if (along < s || along > s + kLookRoute) continue;
      if (FlatLength(path.PointAt(along) - p) > kLaneHalfWidth || BeingPassed(car, along)) continue;
      const float before = allowed;
      limit(SpeedToStopIn(along - s - kCarLength - kCarGap), Limit::CarAhead);
      if (allowed < before) blocker_ = {car, along};
    }
  }
  // Anything standing in the way (people stepping off the kerb, a stalled car).
  const float obstacle = ObstacleAhead(taxi, speed);
  if (obstacle < 1e8f) limit(SpeedToStopIn(obstacle - kStopMargin), Limit::Obstacle);
  return allowed;
}

bool Driver::CrossTrafficComing(TrafficSystem& traffic, const TrafficLink& link, float toEntry, float through,
                                float speed, bool insideOnly) const {
  const TrafficNetwork& net = traffic.network();
  for (const TrafficCar* car : traffic.cars()) {
    if (!car || !car->gameObject().activeInHierarchy() || !car->mover()) continue;
    // One that waits for the taxi goes once the taxi has gone; one at a red stays there.
    const WaypointMover& mover = *car->mover();
    // One standing in a queue or at a red goes only once what holds it has gone.
    const TrafficCar::Hold hold = car->hold();
    if (hold == TrafficCar::Hold::Player) continue;
    if (mover.speed() < 0.5f && (hold == TrafficCar::Hold::Signal || hold == TrafficCar::Hold::CarAhead)) continue;
    float offset = -mover.distanceAlong();
    for (size_t i = 0; i < mover.legs().size() && offset < kLookCross; ++i) {
      const WaypointMover::Leg& leg = mover.legs()[i];
      const bool crossing =
          net.IsLink(leg.id) && std::find(link.conflicts.begin(), link.conflicts.end(),
                                          leg.id - static_cast<int>(net.lanes.size())) != link.conflicts.end();
      if (crossing) {
        const float distance = std::max(0.0f, offset - car->halfLength);
        if (insideOnly && i > 0) break;
        const float arrival = distance <= 0.0f ? 0.0f : SecondsToCover(distance, mover.speed());
        if (MustGiveWay(toEntry, through, speed, arrival)) return true;
        break;
      }
      if (leg.path) offset += leg.path->length();
    }
  }
  return false;
}

bool Driver::Frozen(const TrafficCar* car) {
  return car && car->hold() == TrafficCar::Hold::Player && car->mover() && car->mover()->speed() < 0.1f;
}

bool Driver::BeingPassed(const TrafficCar* car, float at) const {
  return pass_ && Frozen(car) && at > s_ && at < pass_->until;
}

// Round a car that stands for the taxi (it waits until the taxi has gone): out into the lane
// beside, when nothing comes along it and no light ahead says stop.
bool Driver::StartPass(TrafficSystem& traffic, float carAt) {
  const TrafficPath& path = route_->road.path;
  const float until = carAt + kCarLength + kPassMargin;
  if (until > path.length() - 5.0f) return false;
  for (const RouteStop& stop : route_->road.signals)
    if (stop.at > s_ && stop.at < until + kPassMargin) {
      const TrafficNode* node = stop.signal >= 0 ? traffic.SignalNode(stop.signal) : nullptr;
      const TrafficMode mode = stop.signal >= 0 ? (node ? node->mode : TrafficMode::Go) : traffic.ModeAtEnd(stop.lane);
      if (mode != TrafficMode::Go) return false;
    }
  for (const TrafficCar* car : traffic.cars()) {
    if (!car || !car->gameObject().activeInHierarchy()) continue;
    const Vec3 p = car->transform().position();
    const float along = path.Project(p);
    if (along < s_ - 6.0f || along > until + kPassClearAhead) continue;
    const Vec3 d = path.DirectionAt(along);
    const float side = glm::dot(p - path.PointAt(along), Vec3(-d.z, 0.0f, d.x));  // + to the left
    if (side > kLaneHalfWidth && side < kPassOffset + kLaneHalfWidth * 2.0f) return false;
  }
  pass_ = Pass{until};
  return true;
}

// Backing off at a walking pace, wheels turned the other way: stop first if still rolling on.
DriveCommand Driver::BackOff(float speed) {
  limit_ = Limit::Reversing;
  DriveCommand c;
  c.horizontal = reverseSteer_;
  if (speed > 0.2f) {
    c.brake = true;
    return c;
  }
  c.vertical = std::clamp(-kBackSpeed + 0.6f * (-kBackSpeed - speed), -0.6f, 0.0f);
  if (speed < -kBackSpeed) c.vertical = 0.0f;
  if (speed < -kBackSpeedMost) c.brake = true;
  return c;
}

// A turn in the road's width: forward on full left lock to the far side, back on full right lock,
// and again, until it faces the other way; slowly enough that a touch is no crash.
DriveCommand Driver::TurnRound(GameObject& taxi, float speed, double now) {
  limit_ = Limit::TurningRound;
  Turn& turn = *turn_;
  const Transform& t = taxi.transform();
  const Vec3 f = glm::normalize(Vec3(t.forward().x, 0.0f, t.forward().z) + Vec3(1e-6f, 0.0f, 0.0f));
  const float facing = glm::dot(f, turn.heading);
  if (facing > kTurnedWithin || now - turn.startedAt > kTurnFor) {
    turn_.reset();
    route_.reset();
    plannedAt_ = -100.0;
    return Hold();
  }
  // How far over to the left of where it began (its lane's centre).
  const float across = -glm::dot(t.position() - turn.from, turn.right);
  const double inPhase = now - turn.phaseSince;
  const bool flip = turn.forward ? (across > kTurnAcross || (inPhase > kTurnPhaseFor && std::fabs(speed) < 0.2f))
                                 : (across < kTurnBack || (inPhase > kTurnPhaseFor && std::fabs(speed) < 0.2f));
  if (flip && inPhase > 0.5) {
    turn.forward = !turn.forward;
    turn.phaseSince = now;
  }
  const float wanted = turn.forward ? kTurnSpeed : -kTurnSpeed;
  DriveCommand c;
  c.horizontal = turn.forward ? -1.0f : 1.0f;
  // Changing direction: stop first, then the other gear.
  if ((turn.forward && speed < -0.2f) || (!turn.forward && speed > 0.2f)) {
    c.brake = true;
    return c;
  }
  c.vertical = std::clamp(wanted + 0.6f * (wanted - speed), -0.5f, 0.5f);
  // A touch above a walking pace counts as a crash: off the pedal well before that.
  if (std::fabs(speed) > kTurnSpeed) c.vertical = 0.0f;
  if (std::fabs(speed) > kTurnSpeedMost) c.brake = true;
  return c;
}

DriveCommand Driver::DriveTo(GameObject& taxi, Vec3 goal, Vec3 goalHeading, double now) {
  // Backing off after getting stuck, wheels turned the other way.
  if (now < reverseUntil_ || turn_) {
    auto* c = taxi.GetComponent<vehicle::VehicleController>();
    const float speed = c ? c->forwardSpeed() : 0.0f;
    return turn_ ? TurnRound(taxi, speed, now) : BackOff(speed);
  }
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
    if (lost_) {
      limit_ = Limit::NoRoute;
      return Hold();
    }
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
  if (pass_ && s_ > pass_->until) pass_.reset();
  if (pass_) {
    // Out to the left until past, then back in over a few metres.
    const Vec3 d = path.DirectionAt(std::min(target, length));
    const float out = std::clamp((pass_->until + kPassReturn - target) / kPassReturn, 0.0f, 1.0f);
    aim += Vec3(-d.z, 0.0f, d.x) * (kPassOffset * out);
  }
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

  // A stretch ahead where cars stand for the taxi stays shut while it is near: another way now,
  // before it is boxed in there.
  if (traffic && now - replannedAt_ > kReplanEvery) {
    const auto& segments = route_->road.segments;
    const int own = route_->road.SegmentAt(s_);
    const int last = segments.empty() ? -1 : segments.back().second;
    for (const auto& [start, segment] : segments) {
      if (start - s_ > kLookRoute) break;
      if (start <= s_ || segment == own || segment == last) continue;
      const auto& cars = traffic->CarsOn(segment);
      if (std::none_of(cars.begin(), cars.end(), [](const auto& c) { return Frozen(c.second); })) continue;
      replannedAt_ = now;
      // Those cars move off once the taxi has gone by: left out for a short while only.
      avoid_.push_back({segment, now - kAvoidFor + kAvoidStandingFor});
      route_.reset();
      plannedAt_ = -100.0;
      return Hold();
    }
  }

  // Speed: the slowest of what lies ahead.
  float rules = 0.0f;
  const float allowed = AllowedSpeed(taxi, s_, speed, traffic, &rules);
  // Held up by traffic for long: round a car that waits for the taxi, edge on past others,
  // and when neither gets it going, another way.
  if (allowed < 0.3f && rules > 1.0f && std::fabs(speed) < 0.3f) {
    if (blockedSince_ < 0.0) blockedSince_ = now;
    const double blocked = now - blockedSince_;
    if (traffic && Frozen(blocker_.car) && blocked > kPassAfter && !pass_ && StartPass(*traffic, blocker_.at)) {
      blockedSince_ = -1.0;
    } else if (Frozen(blocker_.car) && blocked > kGiveUpFor) {
      blockedSince_ = -1.0;
      // A car that waits for the taxi waits for as long as the taxi is near: turn round, and
      // leave that stretch and this lane out for a while.
      if (const int blockedSegment = route_->road.SegmentAt(blocker_.at); blockedSegment >= 0)
        avoid_.push_back({blockedSegment, now});
      if (const int own = route_->road.SegmentAt(s_); own >= 0) avoid_.push_back({own, now});
      turn_ = Turn{Vec3(-t.forward().x, 0.0f, -t.forward().z), t.position(), t.right(), now, now, true};
      route_.reset();
      return TurnRound(taxi, speed, now);
    } else if (!Frozen(blocker_.car) && blocked > kBlockedFor) {
      blockedSince_ = -1.0;
      ignoreTrafficUntil_ = engine_.time().time + kEdgeOnFor;
    }
  } else {
    blockedSince_ = -1.0;
  }
  const float error = allowed - speed;
  if (allowed < 0.3f && speed < 1.0f) {
    c.brake = true;
  } else if (limit_ == Limit::EdgingOn || limit_ == Limit::Careful) {
    // Past cars it cannot see round, a touch must stay a touch: a light foot, and the brake the
    // moment it creeps faster (full throttle from standing overshot to 6 km/h into a car).
    if (speed > kCreepSpeed)
      c.brake = true;
    else
      c.vertical = std::clamp(0.4f * error, 0.0f, kCreepThrottle);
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
      return BackOff(speed);
    }
  } else {
    slowSince_ = -1.0;
  }
  return c;
}

}  // namespace ks::autopilot
