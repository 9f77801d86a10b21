#include "game/drive/water_script.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "game/drive/game_play_script.h"

namespace ks {

void waterScript::OnTriggerEnter(Collider& other) {
  // The taxi's tag sits on its body's object; the collider that dips in may be a child of it.
  // Volumes that ride along (the passenger-spawning volume reaches 50 m ahead) are not the taxi.
  if (other.isTrigger) return;
  const Rigidbody* body = other.attachedRigidbody();
  const bool taxi = other.gameObject().CompareTag("Player") || (body && body->gameObject().CompareTag("Player"));
  if (!taxi) return;
  if (GamePlayScript* drive = GamePlayScript::_instance) drive->ShowGameOver("water");
}

}  // namespace ks
