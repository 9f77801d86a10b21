#include "engine/nav/navigation.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/files/shipped_data.h"
#include "engine/nav/nav_detail.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_obstacle.h"
#include "engine/scene/engine.h"

namespace ks {

using nav_detail::FromDt;
using nav_detail::ToDt;

namespace {
// Bounds the polygons of a path and also its corners, since both buffers in Detail are sized from
// it.
constexpr int kMaxPathPolys = 2048;
constexpr int kMaxQueryNodes = 4096;
// Places per crowd. Obstacle circles take them too, one in each crowd for every circle.
constexpr int kMaxCrowdAgents = 512;
constexpr float kMaxAgentRadius = 2.0f;
constexpr float kArriveDistance = 0.1f;
// Metres along the ground. An object found farther than this from where its agent last put it was
// moved by something else.
constexpr float kTeleportDistance = 0.05f;
constexpr int kNear = 0;
constexpr int kFar = 1;
}  // namespace

struct Navigation::Detail {
  dtNavMeshQuery* query = nullptr;
  dtCrowd* crowds[2] = {nullptr, nullptr};
  float pending[2] = {0.0f, 0.0f};  // game time gathered since a crowd last ticked
  dtQueryFilter filter;             // for the service's own queries
  // The area mask behind each crowd filter in use; entries from usedSlots on are meaningless.
  int slotMasks[DT_CROWD_MAX_QUERY_FILTER_TYPE];
  int usedSlots = 0;
  std::vector<dtPolyRef> polys = std::vector<dtPolyRef>(kMaxPathPolys);
  std::vector<float> corners = std::vector<float>(kMaxPathPolys * 3);

  ~Detail() { Free(); }
  void Free() {
    dtFreeNavMeshQuery(query);
    query = nullptr;
    for (dtCrowd*& c : crowds) {
      dtFreeCrowd(c);
      c = nullptr;
    }
    usedSlots = 0;
  }
  const dtQueryFilter& Filter(int mask) {
    filter.setIncludeFlags(static_cast<unsigned short>(mask & 0xffff));
    filter.setExcludeFlags(0);
    return filter;
  }
  // The crowd filter slot for an area mask (shared by both crowds).
  int SlotFor(int mask) {
    for (int i = 0; i < usedSlots; ++i)
      if (slotMasks[i] == mask) return i;
    if (usedSlots == DT_CROWD_MAX_QUERY_FILTER_TYPE) return 0;  // out of slots: share the first
    const int slot = usedSlots++;
    slotMasks[slot] = mask;
    for (dtCrowd* c : crowds) {
      dtQueryFilter* f = c->getEditableFilter(slot);
      f->setIncludeFlags(static_cast<unsigned short>(mask & 0xffff));
      f->setExcludeFlags(0);
    }
    return slot;
  }
  dtPolyRef Nearest(Vec3 p, Vec3 extents, const dtQueryFilter& f, float* nearest) const {
    float pos[3], ext[3];
    ToDt(p, pos);
    ToDt(extents, ext);
    dtPolyRef ref = 0;
    if (dtStatusFailed(query->findNearestPoly(pos, ext, &f, &ref, nearest))) return 0;
    return ref;
  }
};

std::filesystem::path ShippedNavMeshDir() {
  const std::filesystem::path shipped = ShippedDataDir();
  return shipped.empty() ? shipped : shipped / "navmesh";
}

Navigation::Navigation(Engine& engine)
    : engine_(engine), detail_(std::make_unique<Detail>()), bakedDir_(ShippedNavMeshDir()) {}

Navigation::~Navigation() = default;

// Agents are only marked as outside here and rejoin on the next Tick, which also sends their
// destinations again. Obstacles must be added back at once, since Tick moves the circles they have
// but does not create any.
void Navigation::SetMesh(std::shared_ptr<NavMesh> mesh) {
  // Everyone leaves the old crowds first.
  for (NavMeshAgent* a : agents_) a->slot_ = a->crowd_ = -1;
  for (NavMeshObstacle* o : obstacles_) o->slots_.clear();
  // Comes before the old mesh is let go, as this may be its last owner and the crowds still point
  // to it.
  detail_->Free();
  mesh_ = std::move(mesh);
  if (!mesh_) return;
  Detail& d = *detail_;
  d.query = dtAllocNavMeshQuery();
  d.query->init(mesh_->impl().mesh, kMaxQueryNodes);
  for (int c = 0; c < 2; ++c) {
    d.crowds[c] = dtAllocCrowd();
    d.crowds[c]->init(kMaxCrowdAgents, kMaxAgentRadius, mesh_->impl().mesh);
    // Avoidance quality 0 (cheap), the only one the agents use.
    dtObstacleAvoidanceParams p = *d.crowds[c]->getObstacleAvoidanceParams(0);
    // Few candidate velocities are tried per agent: 5 directions on 2 rings, refined in a single
    // pass. Raising these smooths avoidance but costs time for every near agent.
    p.velBias = 0.5f;
    p.adaptiveDivs = 5;
    p.adaptiveRings = 2;
    p.adaptiveDepth = 1;
    d.crowds[c]->setObstacleAvoidanceParams(0, &p);
    d.pending[c] = 0.0f;
  }
  for (NavMeshObstacle* o : std::vector<NavMeshObstacle*>(obstacles_)) Add(*o);
}

// On failure the mesh in use, its crowds and its agents stay as they were.
bool Navigation::BuildOrLoad(const NavMeshBuildInput& input) {
  auto mesh = NavMesh::BuildOrLoad(input, cacheDir_, engine_.log(), bakedDir_);
  if (!mesh) return false;
  SetMesh(std::move(mesh));
  return true;
}

// ---- Queries ----

bool Navigation::CalculatePath(Vec3 from, Vec3 to, int areaMask, NavPath& out) {
  // Cleared before any early return, so a failed call leaves no old corners behind.
  out.Clear();
  if (!mesh_) return false;
  Detail& d = *detail_;
  const dtQueryFilter& f = d.Filter(areaMask);
  float start[3], end[3];
  const dtPolyRef startRef = d.Nearest(from, queryExtents, f, start);
  const dtPolyRef endRef = d.Nearest(to, queryExtents, f, end);
  if (!startRef || !endRef) return false;
  int npolys = 0;
  if (dtStatusFailed(d.query->findPath(startRef, endRef, start, end, &f, d.polys.data(), &npolys, kMaxPathPolys)) ||
      npolys == 0)
    return false;
  // When the end cannot be reached, Detour still succeeds with a path to the closest polygon it
  // found, so only the last polygon tells the two cases apart.
  const bool complete = d.polys[static_cast<size_t>(npolys - 1)] == endRef;
  float target[3];
  dtVcopy(target, end);
  // Pulls the goal back onto the last polygon reached. The corners then end at the edge of the
  // reachable part and not at a point beyond it.
  if (!complete) d.query->closestPointOnPoly(d.polys[static_cast<size_t>(npolys - 1)], end, target, nullptr);
  int ncorners = 0;
  const dtStatus status = d.query->findStraightPath(start, target, d.polys.data(), npolys, d.corners.data(), nullptr,
                                                    nullptr, &ncorners, kMaxPathPolys);
  if (dtStatusFailed(status)) return false;
  out.corners.reserve(static_cast<size_t>(ncorners));
  for (int i = 0; i < ncorners; ++i) out.corners.push_back(FromDt(d.corners.data() + i * 3));
  // A path longer than the buffers holds is cut short: it reaches only part of the way.
  const bool cut = (status & DT_BUFFER_TOO_SMALL) != 0;
  out.status = complete && !cut ? NavPathStatus::Complete : NavPathStatus::Partial;
  return true;
}

namespace {
void FillArea(const dtNavMesh& mesh, dtPolyRef ref, NavMeshHit& hit) {
  const dtMeshTile* tile = nullptr;
  const dtPoly* poly = nullptr;
  if (dtStatusSucceed(mesh.getTileAndPolyByRef(ref, &tile, &poly))) {
    hit.area = poly->getArea();
    hit.mask = poly->flags;
  }
}
}  // namespace

bool Navigation::SamplePosition(Vec3 point, float maxDistance, int areaMask, NavMeshHit& hit) {
  hit = NavMeshHit{};
  if (!mesh_ || !(maxDistance > 0.0f)) return false;
  Detail& d = *detail_;
  float nearest[3];
  // The search covers a box, whose corners lie beyond maxDistance, hence the distance check below.
  // With maxDistance 2, a point 1.5 m off in both x and z is inside the box but 2.12 m away, and
  // is refused.
  const dtPolyRef ref = d.Nearest(point, Vec3(maxDistance), d.Filter(areaMask), nearest);
  if (!ref) return false;
  const Vec3 p = FromDt(nearest);
  const float dist = glm::length(p - point);
  if (dist > maxDistance) return false;
  hit.hit = true;
  hit.position = p;
  hit.normal = kUp;
  hit.distance = dist;
  FillArea(*mesh_->impl().mesh, ref, hit);
  return true;
}

// Returns true when the way is blocked, so false means either a clear line or no answer (no mesh,
// or a failed query); hit.position is filled in only for the clear line.
bool Navigation::Raycast(Vec3 from, Vec3 to, int areaMask, NavMeshHit& hit) {
  hit = NavMeshHit{};
  if (!mesh_) return false;
  Detail& d = *detail_;
  const dtQueryFilter& f = d.Filter(areaMask);
  float start[3], end[3], normal[3] = {0, 0, 0};
  const dtPolyRef startRef = d.Nearest(from, queryExtents, f, start);
  if (!startRef) {
    // Starting off the mesh counts as blocked where it starts.
    hit.hit = true;
    hit.position = from;
    return true;
  }
  ToDt(to, end);
  float t = 0.0f;
  int npolys = 0;
  if (dtStatusFailed(d.query->raycast(startRef, start, end, &f, &t, normal, d.polys.data(), &npolys, kMaxPathPolys)))
    return false;
  const Vec3 s = FromDt(start);
  // Detour leaves t at a huge value when the ray reaches its end, and otherwise gives the fraction
  // travelled: from x = 0 to x = 10 with t = 0.4, the hit is at x = 4.
  const bool blocked = t <= 1.0f;
  Vec3 p = blocked ? s + (to - s) * t : to;
  if (npolys > 0) {
    float h = p.y;
    // The ray is walked in plan view, so the height so far is just a blend of the two ends. It is
    // replaced by the surface height of the last polygon crossed, where that can be found.
    if (dtStatusSucceed(d.query->getPolyHeight(d.polys[static_cast<size_t>(npolys - 1)], &p.x, &h))) p.y = h;
    FillArea(*mesh_->impl().mesh, d.polys[static_cast<size_t>(npolys - 1)], hit);
  }
  hit.hit = blocked;
  hit.position = p;
  hit.normal = FromDt(normal);
  // Measured along the ground from the snapped start, not from `from`.
  hit.distance = glm::length(Vec3(p.x - s.x, 0.0f, p.z - s.z));
  return blocked;
}

// ---- Crowd ----

void Navigation::SetFocus(GameObject* focus) { focus_ = focus; }
void Navigation::SetFocusPoint(Vec3 point) { focusPoint_ = point; }

// Agents that are off the mesh or still waiting for a Tick are registered but not counted.
int Navigation::agentCount() const {
  return static_cast<int>(std::count_if(agents_.begin(), agents_.end(), [](auto* a) { return a->slot_ >= 0; }));
}
int Navigation::nearAgentCount() const {
  return static_cast<int>(
      std::count_if(agents_.begin(), agents_.end(), [](auto* a) { return a->slot_ >= 0 && a->crowd_ == kNear; }));
}

void Navigation::Add(NavMeshAgent& agent) {
  if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) agents_.push_back(&agent);
  agent.nav_ = this;
}

// A slot of 0 or more implies a valid crowd index, which the lookup relies on. The reverse does
// not hold: an agent between crowds has a crowd but no slot.
void Navigation::Remove(NavMeshAgent& agent) {
  if (agent.slot_ >= 0 && detail_->crowds[agent.crowd_]) detail_->crowds[agent.crowd_]->removeAgent(agent.slot_);
  agent.slot_ = agent.crowd_ = -1;
  std::erase(agents_, &agent);
}

void Navigation::Add(NavMeshObstacle& o) {
  if (std::find(obstacles_.begin(), obstacles_.end(), &o) == obstacles_.end()) obstacles_.push_back(&o);
  o.nav_ = this;
  o.slots_.clear();
  // A row of circles along the longer side of the box (one circle for a cylinder).
  const Vec3 scale = o.transform().lossyScale();
  Vec3 size = o.size * glm::abs(scale);
  o.circles_.clear();
  if (o.shape == NavMeshObstacle::Shape::Cylinder) {
    o.circleRadius_ = 0.5f * std::max(size.x, size.z);
    o.circles_.push_back(o.center);
  } else {
    const bool alongZ = size.z >= size.x;
    const float longSide = alongZ ? size.z : size.x, shortSide = alongZ ? size.x : size.z;
    // Splits the long side into cells no longer than the short side, each covered by a circle of
    // half the cell's diagonal. The default 1.8 by 4.5 m box gives n = 3, step 1.5 and radius 1.17
    // m, with centres at -1.5, 0 and 1.5.
    const int n = std::max(1, static_cast<int>(std::ceil(longSide / std::max(shortSide, 0.01f))));
    const float step = longSide / static_cast<float>(n);
    o.circleRadius_ = 0.5f * std::sqrt(shortSide * shortSide + step * step);
    for (int i = 0; i < n; ++i) {
      const float along = -0.5f * longSide + step * (static_cast<float>(i) + 0.5f);
      const Vec3 offset = alongZ ? Vec3(0, 0, along) : Vec3(along, 0, 0);
      // The offset is in world metres, while TransformPoint will apply the scale again, so it is
      // divided out here. The floor avoids dividing by zero on a flattened object.
      o.circles_.push_back(o.center + offset / glm::max(glm::abs(scale), Vec3(1e-6f)));
    }
  }
  o.circleRadius_ = std::min(o.circleRadius_, kMaxAgentRadius * 2.0f);
  // The crowds do not see each other's members, so the obstacle has to stand in both.
  for (int c = 0; c < 2; ++c) {
    dtCrowd* crowd = detail_->crowds[c];
    if (!crowd) continue;
    dtCrowdAgentParams p{};
    p.radius = o.circleRadius_;
    p.height = std::max(size.y, 0.1f);
    // With no speed or acceleration the crowd cannot push the obstacle about; Tick alone places
    // it.
    p.maxAcceleration = 0.0f;
    p.maxSpeed = 0.0f;
    p.collisionQueryRange = p.radius;
    p.pathOptimizationRange = 0.0f;
    p.updateFlags = 0;
    p.queryFilterType = static_cast<unsigned char>(detail_->SlotFor(kNavAllAreas));
    for (Vec3 local : o.circles_) {
      float pos[3];
      ToDt(o.transform().TransformPoint(local), pos);
      const int slot = crowd->addAgent(pos, &p);
      if (slot >= 0) o.slots_.push_back({c, slot});
    }
  }
}

void Navigation::Remove(NavMeshObstacle& o) {
  for (auto [c, slot] : o.slots_)
    if (detail_->crowds[c]) detail_->crowds[c]->removeAgent(slot);
  o.slots_.clear();
  std::erase(obstacles_, &o);
}

void Navigation::Update(float dt) { Tick(dt); }

// Clearing nav_ keeps components that are disabled later from calling back into the service. The
// crowds are freed before the mesh they point to.
void Navigation::Shutdown() {
  for (NavMeshAgent* a : agents_) a->nav_ = nullptr, a->slot_ = a->crowd_ = -1;
  for (NavMeshObstacle* o : obstacles_) o->nav_ = nullptr, o->slots_.clear();
  agents_.clear();
  obstacles_.clear();
  detail_->Free();
  mesh_.reset();
}

namespace {

dtCrowdAgentParams ParamsOf(const NavMeshAgent& a, int crowd, int filterSlot) {
  dtCrowdAgentParams p{};
  p.radius = std::clamp(a.radius, 0.05f, kMaxAgentRadius);
  p.height = std::max(a.height, 0.1f);
  p.maxAcceleration = std::max(a.acceleration, 0.0f);
  // A stopped agent keeps its target and path and merely has a top speed of 0, so clearing
  // isStopped resumes the walk without planning again.
  p.maxSpeed = a.isStopped ? 0.0f : std::max(a.speed, 0.0f);
  // Both ranges grow with the agent: a radius of 0.4 m looks for neighbours within 4.8 m and
  // shortcuts within 12 m.
  p.collisionQueryRange = p.radius * 12.0f;
  p.pathOptimizationRange = p.radius * 30.0f;
  p.separationWeight = 2.0f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO;
  // Far agents go without avoidance, separation and visibility shortcuts, which makes them cheaper
  // but lets them walk through one another. The separation weight above has no effect on them.
  if (crowd == kNear) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_VIS;
  p.obstacleAvoidanceType = 0;
  p.queryFilterType = static_cast<unsigned char>(filterSlot);
  return p;
}

// Turns the shorter way round, by at most maxStep. From 350 to 10: -340 + 540 = 200, less 180 is
// +20, so the result may reach 370 and is not wrapped. `to - from` must not be below -540, since
// fmod keeps the sign of a negative value.
float YawTowards(float from, float to, float maxStep) {
  float delta = std::fmod(to - from + 540.0f, 360.0f) - 180.0f;
  return from + std::clamp(delta, -maxStep, maxStep);
}

}  // namespace

void Navigation::Tick(float dt) {
  if (!mesh_ || dt <= 0.0f) return;
  Detail& d = *detail_;
  ++ticks_;
  const bool farTicks = farUpdateInterval <= 1 || ticks_ % farUpdateInterval == 0;
  const Vec3 focus = focus_ ? focus_->transform().position() : focusPoint_;
  // The factor is 1.1 squared: an agent leaves the near crowd 10% beyond nearRadius but returns
  // only inside it. With a radius of 20 m it goes at 22 and comes back at 20, so it does not flip
  // each tick at the border.
  const float nearSq = nearRadius * nearRadius, farSq = nearSq * 1.21f;

  // 1. Agents join, leave, move between crowds and take their current settings.
  for (NavMeshAgent* a : agents_) {
    const Vec3 here = a->transform().position() - Vec3(0, a->baseOffset, 0);
    if (a->slot_ >= 0) {
      const Vec3 moved = here - a->written_;
      const float distSq =
          glm::dot(Vec3(here.x - focus.x, 0, here.z - focus.z), Vec3(here.x - focus.x, 0, here.z - focus.z));
      const int want = a->crowd_ == kNear ? (distSq > farSq ? kFar : kNear) : (distSq < nearSq ? kNear : kFar);
      // Only sideways movement counts, and only if the agent writes the position itself; otherwise
      // the object is expected to stand elsewhere.
      const bool teleported =
          a->updatePosition && moved.x * moved.x + moved.z * moved.z > kTeleportDistance * kTeleportDistance;
      if (want != a->crowd_ || teleported) {
        d.crowds[a->crowd_]->removeAgent(a->slot_);
        a->slot_ = -1;
        // The chosen crowd is kept while the slot is cleared, so the code below adds the agent
        // there in this same pass.
        a->crowd_ = want;
      }
    }
    const int slot = d.SlotFor(a->areaMask);
    if (a->slot_ < 0) {
      float nearest[3];
      // An agent off the mesh is tried again on every tick, but warned about once until it has
      // joined.
      if (!d.Nearest(here, queryExtents, d.Filter(a->areaMask), nearest)) {
        if (!a->offMeshLogged_)
          engine_.log().Warning("NavMeshAgent: " + a->gameObject().name + " is not on the navigation mesh");
        a->offMeshLogged_ = true;
        continue;
      }
      if (a->crowd_ < 0) {
        const Vec3 off = here - focus;
        a->crowd_ = off.x * off.x + off.z * off.z < nearSq ? kNear : kFar;
      }
      const dtCrowdAgentParams p = ParamsOf(*a, a->crowd_, slot);
      a->slot_ = d.crowds[a->crowd_]->addAgent(nearest, &p);
      // The crowd is full; the next tick tries again.
      if (a->slot_ < 0) continue;
      a->offMeshLogged_ = false;
      // A new slot knows no target, so the destination must be sent again, also after a mere
      // change of crowd.
      a->targetSent_ = false;
      a->written_ = FromDt(nearest);
    }
    dtCrowd& crowd = *d.crowds[a->crowd_];
    const dtCrowdAgentParams p = ParamsOf(*a, a->crowd_, slot);
    // Done every tick, which is how changed fields, isStopped among them, take effect.
    crowd.updateAgentParameters(a->slot_, &p);
    if (a->hasDestination_ && !a->targetSent_ && !a->arrived_) {
      float target[3];
      if (const dtPolyRef ref = d.Nearest(a->destination_, queryExtents, d.Filter(a->areaMask), target))
        crowd.requestMoveTarget(a->slot_, ref, target);
      a->targetSent_ = true;
    }
  }

  // 2. Obstacles follow their objects.
  for (NavMeshObstacle* o : obstacles_) {
    size_t k = 0;
    for (auto [c, slot] : o->slots_) {
      dtCrowdAgent* ag = d.crowds[c]->getEditableAgent(slot);
      // slots_ lists the circles of the near crowd first, then those of the far one. The remainder
      // starts the circles over: with 3 circles in both crowds, entry 4 is circle 1.
      const Vec3 world = o->transform().TransformPoint(o->circles_[k++ % o->circles_.size()]);
      float nearest[3];
      ToDt(world, ag->npos);
      if (const dtPolyRef ref = d.Nearest(world, Vec3(o->circleRadius_ + 1.0f, 3.0f, o->circleRadius_ + 1.0f),
                                          d.Filter(kNavAllAreas), nearest)) {
        // The corridor must start at the polygon under the new position, so both are set together.
        // With no mesh close by, the circle stays at the raw position set above.
        ag->corridor.reset(ref, nearest);
        dtVcopy(ag->npos, nearest);
      }
      dtVset(ag->vel, 0, 0, 0);
    }
  }

  // 3. The crowds tick: the near one every frame, the far one every few frames.
  bool ticked[2] = {true, farTicks};
  d.pending[kFar] += dt;
  d.crowds[kNear]->update(dt, nullptr);
  if (farTicks) {
    // Given all the time gathered since its last update, so far agents cover the same ground: at
    // 60 ticks a second and an interval of 4, one step of about 0.067 s.
    d.crowds[kFar]->update(d.pending[kFar], nullptr);
    d.pending[kFar] = 0.0f;
  }

  // 4. Agents write their objects and notice arrival.
  for (NavMeshAgent* a : agents_) {
    if (a->slot_ < 0 || !ticked[a->crowd_]) continue;
    dtCrowd& crowd = *d.crowds[a->crowd_];
    const dtCrowdAgent* ag = crowd.getAgent(a->slot_);
    const Vec3 pos = FromDt(ag->npos);
    const Vec3 vel = FromDt(ag->vel);
    // Recorded even if the object is not moved, because remainingDistance measures from it.
    a->written_ = pos;
    Transform& t = a->transform();
    if (a->updatePosition) t.SetPosition(pos + Vec3(0, a->baseOffset, 0));
    // A far agent turns only on its own ticks, so it may turn for the whole interval: 360
    // degrees/s at 60 ticks a second allows 6 degrees near, and 24 far with an interval of 4.
    const float tickDt = a->crowd_ == kNear ? dt : dt * static_cast<float>(std::max(1, farUpdateInterval));
    // Below 0.1 m/s the direction of motion is too unsteady to face, so the object keeps its
    // heading.
    if (a->updateRotation && vel.x * vel.x + vel.z * vel.z > 0.01f) {
      const float want = glm::degrees(std::atan2(vel.x, vel.z));
      t.SetRotation(Euler(0.0f, YawTowards(t.eulerAngles().y, want, a->angularSpeed * tickDt), 0.0f));
    }
    // Waits for a valid path, since before that the remaining distance is a straight line, which
    // can be short with a wall in between.
    if (a->hasDestination_ && !a->arrived_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
        a->remainingDistance() <= std::max(a->stoppingDistance, kArriveDistance)) {
      a->arrived_ = true;
      crowd.resetMoveTarget(a->slot_);
    }
  }
}

// Repeated calls share one service, and an empty folder keeps the one set before.
Navigation& InstallNavigation(Engine& engine, std::filesystem::path cacheDir) {
  Navigation* n = engine.Get<Navigation>();
  if (!n) n = &engine.Install(std::make_unique<Navigation>(engine));
  if (!cacheDir.empty()) n->SetCacheDir(std::move(cacheDir));
  return *n;
}

// ---- NavMeshAgent ----

void NavMeshAgent::OnEnable() {
  Navigation* nav = engine().Get<Navigation>();
  if (!nav) {
    if (!offMeshLogged_) engine().log().Error("NavMeshAgent: no navigation service on " + gameObject().name);
    offMeshLogged_ = true;
    return;
  }
  nav->Add(*this);
  written_ = transform().position() - Vec3(0, baseOffset, 0);
}

// The destination is kept. Enabling again joins a crowd afresh, which sends it once more, so the
// agent walks on.
void NavMeshAgent::OnDisable() {
  if (nav_) nav_->Remove(*this);
  nav_ = nullptr;
}

bool NavMeshAgent::SetDestination(Vec3 target) {
  if (!nav_ || !nav_->mesh()) return false;
  NavMeshHit hit;
  const Vec3 e = nav_->queryExtents;
  // The largest search extent serves as the radius. On failure the agent keeps its former
  // destination.
  if (!nav_->SamplePosition(target, std::max({e.x, e.y, e.z}), areaMask, hit)) return false;
  // Stored as given, not snapped; Tick looks up the mesh point when it sends it.
  destination_ = target;
  hasDestination_ = true;
  targetSent_ = false;
  arrived_ = false;
  return true;
}

void NavMeshAgent::ResetPath() {
  hasDestination_ = false;
  arrived_ = false;
  targetSent_ = false;
  if (nav_ && slot_ >= 0) nav_->detail().crowds[crowd_]->resetMoveTarget(slot_);
}

bool NavMeshAgent::Warp(Vec3 position) {
  if (!nav_ || !nav_->mesh()) return false;
  NavMeshHit hit;
  if (!nav_->SamplePosition(position, 2.0f, areaMask, hit)) return false;
  // The old slot is given up so that the next Tick adds the agent at its new place, in whichever
  // crowd suits it there.
  if (slot_ >= 0) nav_->detail().crowds[crowd_]->removeAgent(slot_);
  slot_ = -1;
  crowd_ = -1;
  transform().SetPosition(hit.position + Vec3(0, baseOffset, 0));
  written_ = hit.position;
  targetSent_ = false;
  return true;
}

bool NavMeshAgent::pathPending() const {
  if (!hasDestination_ || arrived_) return false;
  // Covers the time between SetDestination and the Tick that passes it on.
  if (slot_ < 0 || !targetSent_) return true;
  const unsigned char s = nav_->detail().crowds[crowd_]->getAgent(slot_)->targetState;
  return s == DT_CROWDAGENT_TARGET_REQUESTING || s == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         s == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

bool NavMeshAgent::hasPath() const {
  if (!hasDestination_ || arrived_ || slot_ < 0) return false;
  return nav_->detail().crowds[crowd_]->getAgent(slot_)->targetState == DT_CROWDAGENT_TARGET_VALID;
}

float NavMeshAgent::remainingDistance() const {
  if (!hasDestination_) return 0.0f;
  const Vec3 here = slot_ >= 0 ? written_ : transform().position();
  if (slot_ < 0 || arrived_) return glm::length(destination_ - here);
  const dtCrowdAgent* ag = nav_->detail().crowds[crowd_]->getAgent(slot_);
  if (ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->ncorners == 0) return glm::length(destination_ - here);
  float sum = 0.0f;
  Vec3 prev = FromDt(ag->npos);
  // The crowd knows only the next few corners. With the agent at (0, 0) and corners (3, 0) and (3,
  // 4), the sum is 3 + 4 = 7 m.
  for (int i = 0; i < ag->ncorners; ++i) {
    const Vec3 c = FromDt(ag->cornerVerts + i * 3);
    sum += glm::length(c - prev);
    prev = c;
  }
  // Without the end flag the last known corner is not the goal, so the rest is added as a straight
  // line and the total may be too short.
  if (!(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) sum += glm::length(FromDt(ag->targetPos) - prev);
  return sum;
}

// For a far agent this is the velocity of the last far update, unchanged in between.
Vec3 NavMeshAgent::velocity() const {
  if (!nav_ || slot_ < 0) return Vec3(0.0f);
  return FromDt(nav_->detail().crowds[crowd_]->getAgent(slot_)->vel);
}

// ---- NavMeshObstacle ----

void NavMeshObstacle::OnEnable() {
  // Without a mesh the obstacle is only listed, and SetMesh adds its circles to the crowds later.
  // With no service at all it does nothing.
  if (Navigation* nav = engine().Get<Navigation>()) nav->Add(*this);
}

void NavMeshObstacle::OnDisable() {
  if (nav_) nav_->Remove(*this);
  nav_ = nullptr;
}

}  // namespace ks
