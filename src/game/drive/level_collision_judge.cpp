#include "game/drive/level_collision_judge.h"

#include <glm/geometric.hpp>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "game/drive/level_run.h"
#include "packages/vehicle/vehicle_controller.h"

namespace ks {

namespace {

constexpr float kKmhPerMs = 3.6f;

}  // namespace

float LevelCollisionJudge::SpeedKmh() const {
  // The vehicle controller's own reading wins; the rigid body's m/s is the fallback, so 10 m/s
  // reads as 36.
  if (const auto* controller = gameObject().GetComponent<vehicle::VehicleController>()) return controller->speedKmh();
  if (const auto* body = gameObject().GetComponent<Rigidbody>()) return body->speed() * kKmhPerMs;
  return 0.0f;
}

// Fixed updates run before the physics step whose contacts follow.
void LevelCollisionJudge::FixedUpdate() {
  stepStartKmh_ = SpeedKmh();
  const auto* body = gameObject().GetComponent<Rigidbody>();
  stepStartVelocity_ = body ? body->velocity() : Vec3(0.0f);
}

void LevelCollisionJudge::OnCollisionEnter(const Collision& collision) {
  LevelRun* owner = run.get();
  if (!owner) return;
  // Moving away from the other side (the normal points from it towards the taxi): shoved by it.
  const bool shoved = glm::dot(stepStartVelocity_, collision.normal) > 0.0f;
  owner->TaxiCollided(collision, shoved ? 0.0f : stepStartKmh_);
}

}  // namespace ks
