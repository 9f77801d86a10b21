#pragma once
// Makes a person model into a walker of the town: tag "People", a navigation agent on the
// Walkable areas (mask 1), a kinematic body with a standing capsule (so vehicles meet it), a
// voice, its RagdollScript, the CharacterMotor, the PedestrianMovement and the culler.
// `root` is the walker's own object; the model (with its Animator) is a child of it.
#include <vector>

#include "engine/audio/audio_clip.h"
#include "packages/pedestrians/ragdoll_script.h"

namespace ks {

class GameObject;

struct WalkerOptions {
  CustomerType type = CustomerType::male;
  float speed = 1.4f;    // m/s
  float height = 1.75f;  // m
  std::vector<LazyClip> deathSounds;
};

void AddWalkerParts(GameObject& root, const WalkerOptions& options);

}  // namespace ks
