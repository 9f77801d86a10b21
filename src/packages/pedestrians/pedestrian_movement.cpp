#include "packages/pedestrians/pedestrian_movement.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <string_view>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/navigation.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"
#include "packages/pedestrians/character_motor.h"
#include "packages/pedestrians/passenger_requirement.h"
#include "packages/pedestrians/pedestrians.h"
#include "packages/pedestrians/ragdoll.h"
#include "packages/pedestrians/ragdoll_expiry.h"

namespace ks {
namespace {

bool Named(const GameObject* o, std::string_view what) { return o && (o->CompareTag(what) || o->name == what); }
bool Tagged(const GameObject* o, std::string_view tag) { return o && o->CompareTag(tag); }
Vec3 Flat(Vec3 v) { return {v.x, 0.0f, v.z}; }

}  // namespace

bool PedestrianMovement::IsDeadlyHit(const GameObject* colliderObject, const GameObject* bodyObject,
                                     float playerSpeedKmh) {
  // The vehicle tests come before the player test, so a player's object whose collider is named
  // "vehicle_collider" kills even at 0 km/h.
  if (Named(colliderObject, "vehicle_collider") || Named(bodyObject, "vehicle_collider")) return true;
  if (Tagged(colliderObject, "Vehicle") || Tagged(bodyObject, "Vehicle")) return true;
  if (Tagged(colliderObject, "Player") || Tagged(bodyObject, "Player")) return playerSpeedKmh > kPlayerHitSpeedKmh;
  return false;
}

NavMeshAgent* PedestrianMovement::agent() const {
  if (!agent_) agent_ = gameObject().GetComponent<NavMeshAgent>();
  return agent_.get();
}

void PedestrianMovement::Start() {
  if (NavMeshAgent* a = agent()) baseSpeed_ = a->speed;
  // Everyone starts with a short pause, so a crowd spawned together does not march in step.
  mood_ = Mood::Pausing;
  // With the default minPause of 0.5 s the first pause lasts between 0 and 1 s.
  until_ = engine().time().time + engine().random().Range(0.0f, minPause + 0.5f);
}

// Also ends a sidestep, so the agent's speed is put back from the hurried one. The stopped flag is
// left alone: WalkTo clears it.
void PedestrianMovement::Pause() {
  mood_ = Mood::Pausing;
  until_ = engine().time().time + engine().random().Range(minPause, maxPause);
  if (NavMeshAgent* a = agent()) {
    a->ResetPath();
    a->speed = baseSpeed_;
  }
}

// Makes up to 8 random guesses around the person; one counts only if it lies near the mesh and a
// complete path leads there. When all fail the mood is unchanged and Update tries again a second
// later.
bool PedestrianMovement::PickDestination() {
  NavMeshAgent* a = agent();
  Navigation* nav = engine().Get<Navigation>();
  if (!a || !nav || !a->isOnNavMesh()) return false;
  const Vec3 here = transform().position();
  Random& r = engine().random();
  for (int attempt = 0; attempt < 8; ++attempt) {
    const float angle = r.Range(0.0f, 6.2831853f);
    // The max keeps the range in order when wanderRadius is set below minWanderDistance.
    const float distance = r.Range(minWanderDistance, std::max(wanderRadius, minWanderDistance));
    const Vec3 guess = here + Vec3(std::sin(angle), 0.0f, std::cos(angle)) * distance;
    NavMeshHit hit;
    if (!nav->SamplePosition(guess, 4.0f, a->areaMask, hit)) continue;
    NavPath path;
    if (!nav->CalculatePath(here, hit.position, a->areaMask, path) || path.status != NavPathStatus::Complete) continue;
    if (WalkTo(hit.position)) return true;
  }
  return false;
}

bool PedestrianMovement::WalkTo(Vec3 destination) {
  NavMeshAgent* a = agent();
  if (!a || !a->isOnNavMesh() || !a->SetDestination(destination)) return false;
  a->isStopped = false;
  // baseSpeed_ is 0 until Start has run, so an earlier call keeps the agent's own speed.
  a->speed = baseSpeed_ > 0.0f ? baseSpeed_ : a->speed;
  mood_ = Mood::Walking;
  walkingSince_ = engine().time().time;
  return true;
}

// Gets the vehicle's velocity from its change of position between calls, so it must run once a
// frame. Returns true only when a sidestep begins.
bool PedestrianMovement::WatchForVehicle(float dt) {
  Pedestrians* world = engine().Get<Pedestrians>();
  Transform* player = world ? world->playerTransform() : nullptr;
  if (!player) {
    // Dropping the old position stops a player that comes back elsewhere from seeming to move at
    // enormous speed.
    hasLastPlayer_ = false;
    return false;
  }
  const Vec3 p = player->position();
  const Vec3 velocity = hasLastPlayer_ && dt > 0.0f ? (p - lastPlayer_) / dt : Vec3(0.0f);
  lastPlayer_ = p;
  hasLastPlayer_ = true;
  const Vec3 toMe = Flat(transform().position() - p);
  const float distance = glm::length(toMe);
  if (distance > noticeDistance || distance < 1e-3f) return false;
  const Vec3 v = Flat(velocity);
  const float speed = glm::length(v);
  if (mood_ != Mood::Sidestepping && speed > 1.0f && distance < sidestepDistance) {
    const Vec3 heading = v / speed;
    // Splits the offset into a part along the heading and a part across it. With heading (0,0,1)
    // and toMe (1,0,6), along is 6 and across is 1 m long: in the vehicle's way at the default
    // width of 2.5.
    const float along = glm::dot(toMe, heading);
    const Vec3 across = toMe - along * heading;
    // Coming at us: ahead of the vehicle and within a car's width of its line.
    if (along > 0.0f && glm::length(across) < sidestepWidth) {
      // Someone almost exactly on the line has no usable side, so a perpendicular to the heading
      // is taken instead.
      const Vec3 away = glm::length(across) > 0.05f ? glm::normalize(across) : Vec3(heading.z, 0.0f, -heading.x);
      NavMeshAgent* a = agent();
      Navigation* nav = engine().Get<Navigation>();
      if (!a || !nav) return false;
      // Out of its line on whichever side has room (the side away from it when both do).
      const Vec3 here = transform().position();
      Vec3 best = here;
      float room = 0.0f;
      for (const Vec3 side : {away, -away}) {
        const Vec3 target = here + side * (sidestepWidth + 0.5f);
        NavMeshHit hit;
        // Where the mesh ends before the target, stop 0.2 m short of that edge.
        const Vec3 end = nav->Raycast(here, target, a->areaMask, hit) ? hit.position - side * 0.2f : target;
        const float r = glm::length(Flat(end - here));
        // The second side must beat the first by more than 0.5 m. With 2.6 m away from the line
        // and 3.0 m across it, the person still goes away; with 1.0 and 3.0 they cross.
        if (r > room + 0.5f) {
          room = r;
          best = end;
        }
      }
      if (room < 0.5f) return false;
      a->SetDestination(best);
      a->isStopped = false;
      a->speed = baseSpeed_ * 1.8f;
      mood_ = Mood::Sidestepping;
      until_ = engine().time().time + 2.5;
      return true;
    }
  }
  if (mood_ == Mood::Pausing) {
    // Standing: turn to watch it go by.
    const Quat want = LookRotation(-toMe / distance);
    const float angle = Angle(transform().forward(), -toMe / distance);
    if (angle > 0.5f) {
      // The share of the remaining angle to turn this frame: 90° left at 240°/s and 0.02 s gives
      // 4.8/90, about 0.05. The cap at 1 prevents overshooting.
      const float t = std::min(1.0f, turnSpeed * dt / angle);
      transform().SetRotation(glm::slerp(transform().rotation(), want, t));
    }
  }
  return false;
}

void PedestrianMovement::Update() {
  if (dead_) return;
  NavMeshAgent* a = agent();
  if (!a || !a->isActiveAndEnabled()) return;
  const double now = engine().time().time;
  WatchForVehicle(engine().time().deltaTime);
  switch (mood_) {
    case Mood::Pausing:
      if (now >= until_ && !PickDestination()) until_ = now + 1.0;  // try again shortly
      break;
    case Mood::Walking:
      // Arrived, or stuck behind someone for a minute: think again.
      if ((!a->pathPending() && a->remainingDistance() < 0.6f) || now - walkingSince_ > 60.0)
        Pause();
      else
        WaitIfTold(*a, now);
      break;
    case Mood::Waiting:
      WaitOn(*a, now);
      break;
    case Mood::Sidestepping:
      if (now >= until_ || (!a->pathPending() && a->remainingDistance() < 0.3f)) Pause();
      break;
  }
}

void PedestrianMovement::WaitIfTold(NavMeshAgent& a, double now) {
  const Pedestrians* world = engine().Get<Pedestrians>();
  if (!world || !world->mayCross) return;
  const Vec3 v = Flat(a.velocity());
  const float speed = glm::length(v);
  // Without movement there is no direction to look in, and the division below would blow up.
  if (speed < 0.05f) return;
  const Vec3 here = transform().position();
  // Scaling by lookAhead / speed makes the point lie lookAhead metres ahead at whatever speed the
  // person walks.
  const Vec3 ahead = here + v * (lookAhead / speed);
  if (world->mayCross(here, ahead)) return;
  a.isStopped = true;
  mood_ = Mood::Waiting;
  waitingSince_ = now;
  waitingFor_ = ahead;
}

// Asks about the stored point, since a stopped agent has no velocity to find a new one from. If
// the service or its callback has gone, the walk simply resumes.
void PedestrianMovement::WaitOn(NavMeshAgent& a, double now) {
  const Pedestrians* world = engine().Get<Pedestrians>();
  if (!world || !world->mayCross || world->mayCross(transform().position(), waitingFor_)) {
    a.isStopped = false;
    mood_ = Mood::Walking;
    // Started at 100 s and held from 110 to 140 s, the walk now counts from 130 s, so only 10 s of
    // the 60 s limit are used.
    walkingSince_ += now - waitingSince_;  // waiting is not being stuck
  } else if (now - waitingSince_ > maxWait) {
    Pause();
  }
}

void PedestrianMovement::OnCollisionEnter(const Collision& collision) {
  if (dead_) return;
  const GameObject* colliderObject = collision.collider ? &collision.collider->gameObject() : nullptr;
  Pedestrians* world = engine().Get<Pedestrians>();
  // The hitting body's speed, from m/s to km/h, serves only when playerSpeedKmh is unset.
  float playerKmh = collision.rigidbody ? collision.rigidbody->speed() * 3.6f : 0.0f;
  if (world && world->playerSpeedKmh) playerKmh = world->playerSpeedKmh();
  if (IsDeadlyHit(colliderObject, collision.gameObject, playerKmh)) Die(collision);
}

void PedestrianMovement::OnEnable() {
  if (Pedestrians* world = engine().Get<Pedestrians>()) world->StartedWalking(*this);
}

// Takes the person off the walking list, so a passenger with movement switched off is not counted
// as walking.
void PedestrianMovement::OnDisable() {
  if (Pedestrians* world = engine().Get<Pedestrians>()) world->StoppedWalking(*this);
}

void PedestrianMovement::Die(const Collision& collision) {
  // Set first, so further contacts cannot start a second death.
  dead_ = true;
  Engine& e = engine();
  GameObject& self = gameObject();
  // The hit's push: the other side's velocity relative to ours, and a little lift.
  const Vec3 push = -collision.relativeVelocity * 0.8f + Vec3(0.0f, 1.5f, 0.0f);
  Animator* animator = self.GetComponentInChildren<Animator>();
  // The animator, agent and motor stop before the bones become bodies, so none of them goes on
  // driving the model.
  if (animator) animator->SetEnabled(false);
  if (NavMeshAgent* a = agent()) a->SetEnabled(false);
  if (auto* motor = self.GetComponent<CharacterMotor>()) motor->SetEnabled(false);
  if (auto* body = self.GetComponent<Rigidbody>()) body->SetKinematic(true);
  if (auto* collider = self.GetComponent<Collider>()) {
    collider->isTrigger = true;
    collider->Refresh();
  }
  LazyClip scream;
  if (!deathSounds.empty()) scream = deathSounds[e.random().Range(0, static_cast<int>(deathSounds.size()))];
  GameObject* model = animator ? &animator->gameObject() : nullptr;
  if (self.GetComponent<PassengerRequirement>()) {
    e.log().Info("Client has Requirement");
    if (model && model != &self) {
      // The ragdoll lies on for a moment after the passenger object itself is gone: its own
      // expiry decides how long, or the package's default.
      auto* expiry = model->GetComponent<RagdollExpiry>();
      if (expiry) expiry->SetEnabled(true);
      // Must precede the destruction of the passenger object, or the model would go with its
      // parent.
      model->transform().SetParent(nullptr, true);
      MakeRagdoll(*model, push);
      if (scream.get()) {
        // The scream needs a source on the model, as the passenger's own goes with the passenger.
        auto& voice = model->AddComponent<AudioSource>();
        voice.spatialBlend = 1.0f;
        voice.PlayOneShot(scream);
      }
      if (!expiry) e.Destroy(*model, kCustomerRagdollTime);
    }
    // The event below still passes self on, so this relies on Destroy taking effect later.
    e.Destroy(self);
    if (Pedestrians* world = e.Get<Pedestrians>()) world->onCustomerKilled.Invoke(self);
  } else {
    if (model) MakeRagdoll(*model, push);
    if (auto* voice = self.GetComponent<AudioSource>(); voice && scream.get()) voice->PlayOneShot(scream);
    e.Destroy(self, kDestroyDelay);
  }
  e.Destroy(*this);
}

}  // namespace ks
