#pragma once
// A cyclist riding the road edge: follows its route (points along the kerb, laid out by the
// city) at a steady pace, turning smoothly, round and round when the route is a loop. Tagged
// "Bcycle"; the taxi's side of a crash is the drive's. Hit by the same rule as a walker, the
// rider comes off as a ragdoll, screams and is gone 10 s later.
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "packages/pedestrians/ragdoll_script.h"

namespace ks {

class Cyclist : public Component {
 public:
  std::vector<Vec3> route;  // world points, ridden in order
  bool loop = true;
  float speed = 4.5f;          // m/s
  float turnSpeed = 120.0f;    // degrees/s
  float reachDistance = 1.0f;  // m; a point this near counts as passed
  std::vector<LazyClip> deathSounds;

  int nextPoint() const { return next_; }
  bool fallen() const { return fallen_; }

  void Update() override;
  void OnCollisionEnter(const Collision& collision) override;

 private:
  int next_ = 0;
  bool fallen_ = false;
};

struct CyclistOptions {
  CustomerType type = CustomerType::male;
  std::vector<Vec3> route;
  float speed = 4.5f;
  std::vector<LazyClip> deathSounds;
};

// Makes `root` (carrying the rider model and the bicycle as children) a cyclist: tag "Bcycle", a
// kinematic body with a box the size of a bicycle and rider, a voice, its RagdollScript and the
// Cyclist.
void AddCyclistParts(GameObject& root, const CyclistOptions& options);

}  // namespace ks
