#include "packages/pedestrians/walker.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "packages/pedestrians/character_motor.h"
#include "packages/pedestrians/destroy_game_object.h"
#include "packages/pedestrians/pedestrian_movement.h"

namespace ks {

void AddWalkerParts(GameObject& root, const WalkerOptions& options) {
  root.tag = "People";
  // A walker's body pose is only ever looked at: nothing reads its bones until a ragdoll takes
  // them, and the animator hands the pose over when it is stopped for that.
  if (auto* animator = root.GetComponentInChildren<Animator>(true))
    animator->cullingMode = AnimatorCullingMode::CullUpdateTransforms;
  auto& agent = root.AddComponent<NavMeshAgent>();
  agent.areaMask = 1;
  agent.speed = options.speed;
  agent.acceleration = 4.0f;
  agent.angularSpeed = 300.0f;
  agent.radius = 0.3f;
  agent.height = options.height;
  agent.stoppingDistance = 0.2f;
  auto& body = root.AddComponent<Rigidbody>();
  body.SetKinematic(true);
  body.useGravity = false;
  body.mass = 70.0f;
  auto& capsule = root.AddComponent<CapsuleCollider>();
  capsule.radius = 0.3f;
  capsule.height = options.height;
  capsule.center = Vec3(0.0f, 0.5f * options.height, 0.0f);
  if (capsule.handle()) capsule.Refresh();  // already in the world (built outside a construction scope)
  auto& voice = root.AddComponent<AudioSource>();
  voice.spatialBlend = 1.0f;
  voice.maxDistance = 60.0f;
  root.AddComponent<RagdollScript>()._customerType = options.type;
  root.AddComponent<CharacterMotor>();
  root.AddComponent<PedestrianMovement>().deathSounds = options.deathSounds;
  root.AddComponent<DestroyGameObject>();
}

}  // namespace ks
