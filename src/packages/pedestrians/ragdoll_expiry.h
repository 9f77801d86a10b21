#pragma once
// Marks the component on a passenger's ragdoll root that clears the ragdoll away: it lies
// disabled until a vehicle kills the passenger, then the hit enables it (a game component such
// as a timed self-destroy derives from this, since the package cannot know the game's own).
#include "engine/scene/component.h"

namespace ks {

class RagdollExpiry : public Component {};

}  // namespace ks
