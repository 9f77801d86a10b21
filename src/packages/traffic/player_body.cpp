/*
 * Tells the player's car from other colliders, testing the collider's own object before that of
 * the rigid body it belongs to.
 */
#include "packages/traffic/player_body.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"

namespace ks {

bool IsPlayerBody(Collider& collider) {
  if (collider.isTrigger) return false;
  if (collider.gameObject().CompareTag("Player")) return true;
  const Rigidbody* body = collider.attachedRigidbody();
  return body && body->gameObject().CompareTag("Player");
}

}  // namespace ks
