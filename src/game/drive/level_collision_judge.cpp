/*
 * Samples the taxi's speed before each physics step and, on contact, hands the run the higher of
 * that sample and the current speed; without a run the contact is dropped.
 */
#include "game/drive/level_collision_judge.h"

#include <algorithm>

#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"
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
void LevelCollisionJudge::FixedUpdate() { stepStartKmh_ = SpeedKmh(); }

void LevelCollisionJudge::OnCollisionEnter(const Collision& collision) {
  if (LevelRun* owner = run.get()) owner->TaxiCollided(collision, std::max(SpeedKmh(), stepStartKmh_));
}

}  // namespace ks
