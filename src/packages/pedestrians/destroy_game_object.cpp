/*
 * Switches a whole model off once it is far from the player: enabling starts a repeating check,
 * disabling cancels it, and a check that finds the distance too great climbs the parents to the
 * topmost object.
 */
#include "packages/pedestrians/destroy_game_object.h"

#include <glm/geometric.hpp>

#include "engine/scene/engine.h"
#include "packages/pedestrians/pedestrians.h"

namespace ks {

void DestroyGameObject::OnEnable() { InvokeRepeating(&DestroyGameObject::Check, kCheckInterval, kCheckInterval); }

// Delayed calls outlive a disable; the checks must not.
void DestroyGameObject::OnDisable() { CancelInvoke(&DestroyGameObject::Check); }

void DestroyGameObject::Check() {
  if (!isActiveAndEnabled() || standingStill) return;
  Pedestrians* world = engine().Get<Pedestrians>();
  Transform* player = world ? world->playerTransform() : nullptr;
  if (!player) return;
  // Height counts too, and a model at exactly clearDistance stays on.
  if (glm::distance(transform().position(), player->position()) <= clearDistance) return;
  GameObject* root = &gameObject();
  while (root->parent()) root = root->parent();
  root->SetActive(false);
}

}  // namespace ks
