#include "game/drive/level_collision_judge.h"

#include <algorithm>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"
#include "game/drive/level_run.h"
#include "packages/vehicle/vehicle_controller.h"

namespace ks {

namespace {

constexpr float kKmhPerMs = 3.6f;

}  // namespace

void LevelCollisionJudge::OnCollisionEnter(const Collision& collision) {
  LevelRun* owner = run.get();
  if (!owner) return;
  float kmh = 0.0f;
  if (const auto* controller = gameObject().GetComponent<vehicle::VehicleController>())
    kmh = controller->speedKmh();
  else if (const auto* body = gameObject().GetComponent<Rigidbody>())
    kmh = body->speed() * kKmhPerMs;
  const bool fixedObstacle = !collision.rigidbody || collision.rigidbody->isKinematic();
  if (fixedObstacle) kmh = std::max(kmh, collision.relativeSpeed * kKmhPerMs);
  owner->TaxiCollided(collision, kmh);
}

}  // namespace ks
