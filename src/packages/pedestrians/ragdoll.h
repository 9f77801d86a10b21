#pragma once
// Turns a person model's limbs (the bones of the "Person" rig) into physics bodies: each limb a
// box body of its own, lifted out of the bone chain so every body answers to the world alone,
// held to the limb it hung from by a LimbSpring at the joint. The model's Animator must be
// stopped first; the limbs start with `velocity`.
#include "engine/core/math.h"

namespace ks {

class GameObject;

// Returns how many limbs became bodies (0 when the model has none of the bones).
int MakeRagdoll(GameObject& model, Vec3 velocity);

}  // namespace ks
