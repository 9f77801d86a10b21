#pragma once
// Where the taxi should stand for a waiting passenger: on the lane beside them, heading with the
// traffic on their kerb (the passenger faces the road; the taxi's kerb side is its right).
#include "engine/core/math.h"
#include "engine/scene/game_object.h"

namespace ks::autopilot {

struct PickUp {
  Vec3 at{0.0f};
  Vec3 heading{0.0f};
};

inline PickUp PickUpFor(const GameObject& passenger) {
  const Transform& t = passenger.transform();
  const Vec3 f = t.forward();
  return {t.position(), Vec3(f.z, 0.0f, -f.x)};
}

}  // namespace ks::autopilot
