/*
 * Rides a bicycle along a list of points until a deadly hit turns the rider into a ragdoll. Update
 * steers towards the next point and moves the transform; OnCollisionEnter judges the hit, and once
 * it sets the fallen flag riding stops for good. AddCyclistParts puts together the body, collider,
 * voice and rider that these two rely on.
 */
#include "packages/pedestrians/cyclist.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"
#include "packages/pedestrians/pedestrian_movement.h"
#include "packages/pedestrians/pedestrians.h"
#include "packages/pedestrians/ragdoll.h"

namespace ks {

void Cyclist::Update() {
  if (fallen_ || route.empty() || next_ >= static_cast<int>(route.size())) return;
  const float dt = engine().time().deltaTime;
  Transform& t = transform();
  Vec3 to = route[static_cast<size_t>(next_)] - t.position();
  to.y = 0.0f;
  // Height is left out of the distance, so a point above or below the road still counts as
  // reached.
  if (glm::length(to) < reachDistance) {
    ++next_;
    if (next_ >= static_cast<int>(route.size())) {
      // Without loop, next_ stays at the route's size, and the test at the top of Update ends the
      // ride.
      if (!loop) return;
      next_ = 0;
    }
    return;
  }
  // Turn towards the next point at a rider's rate, and always ride where the bicycle points.
  const Vec3 want = glm::normalize(to);
  const float angle = Angle(t.forward(), want);
  // The share of the remaining angle to turn this frame: with turnSpeed 120, dt 0.02 and an angle
  // of 30 it is 2.4 / 30 = 0.08. The cap at 1 prevents overshooting, and the angle test avoids
  // dividing by almost nothing.
  if (angle > 0.1f) t.SetRotation(glm::slerp(t.rotation(), LookRotation(want), std::min(1.0f, turnSpeed * dt / angle)));
  Vec3 ahead = t.forward();
  ahead.y = 0.0f;
  if (glm::length(ahead) > 1e-4f) t.SetPosition(t.position() + glm::normalize(ahead) * speed * dt);
}

void Cyclist::OnCollisionEnter(const Collision& collision) {
  if (fallen_) return;
  const GameObject* colliderObject = collision.collider ? &collision.collider->gameObject() : nullptr;
  Pedestrians* world = engine().Get<Pedestrians>();
  // The other body's speed, turned from m/s to km/h, serves unless the game supplies the player's
  // speed, which takes precedence.
  float playerKmh = collision.rigidbody ? collision.rigidbody->speed() * 3.6f : 0.0f;
  if (world && world->playerSpeedKmh) playerKmh = world->playerSpeedKmh();
  if (!PedestrianMovement::IsDeadlyHit(colliderObject, collision.gameObject, playerKmh)) return;
  fallen_ = true;
  Engine& e = engine();
  GameObject& self = gameObject();
  if (auto* collider = self.GetComponent<Collider>()) {
    // As a trigger the fallen bicycle no longer blocks what runs into it.
    collider->isTrigger = true;
    collider->Refresh();
  }
  if (Animator* animator = self.GetComponentInChildren<Animator>()) {
    // Switched off first, so the animation does not pull the bones back against the ragdoll.
    animator->SetEnabled(false);
    // The push is 80% of the reversed relative velocity plus a little lift: (0, 0, -10) becomes
    // (0, 1.5, 8).
    MakeRagdoll(animator->gameObject(), -collision.relativeVelocity * 0.8f + Vec3(0.0f, 1.5f, 0.0f));
  }
  if (auto* voice = self.GetComponent<AudioSource>(); voice && !deathSounds.empty())
    voice->PlayOneShot(deathSounds[e.random().Range(0, static_cast<int>(deathSounds.size()))]);
  // The delay leaves the fall to be seen before the object goes.
  e.Destroy(self, PedestrianMovement::kDestroyDelay);
}

void AddCyclistParts(GameObject& root, const CyclistOptions& options) {
  root.tag = "Bcycle";
  auto& body = root.AddComponent<Rigidbody>();
  // Cyclist sets the position itself, so forces and gravity must not move the body.
  body.SetKinematic(true);
  body.useGravity = false;
  auto& box = root.AddComponent<BoxCollider>();
  box.size = Vec3(0.6f, 1.8f, 1.8f);
  // Half the box's height of 1.8, which puts its bottom at the root's origin.
  box.center = Vec3(0.0f, 0.9f, 0.0f);
  // A collider that already has its physics shape must be refreshed to take the new size and
  // centre.
  if (box.handle()) box.Refresh();
  auto& voice = root.AddComponent<AudioSource>();
  voice.spatialBlend = 1.0f;
  voice.maxDistance = 60.0f;
  root.AddComponent<RagdollScript>()._customerType = options.type;
  auto& cyclist = root.AddComponent<Cyclist>();
  cyclist.route = options.route;
  cyclist.speed = options.speed;
  cyclist.deathSounds = options.deathSounds;
}

}  // namespace ks
