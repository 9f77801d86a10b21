#pragma once
// Keeps a steady number of walkers around the player: tops up to `targetCount` on Walkable
// points within a ring around the player's vehicle and out of view, and removes walkers that
// strayed beyond `despawnDistance` or that their culler switched off. The dead see to themselves.
#include <functional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/template.h"

namespace ks {

class GameObject;

class PedestrianSpawner : public Component {
 public:
  Template walker;  // builds one walker (a person model with AddWalkerParts)
  int targetCount = 30;
  float innerRadius = 35.0f;  // m; nearer than this nobody appears
  float outerRadius = 80.0f;
  float despawnDistance = 120.0f;
  float checkInterval = 0.5f;  // s
  int maxSpawnsPerCheck = 4;
  int areaMask = 1;
  // Whether the player would see a point (the camera's view); unset: the cone ahead of the
  // vehicle, 60° either side, counts as seen.
  std::function<bool(Vec3)> inView;

  int count() const;  // live walkers of this spawner
  const std::vector<Ref<GameObject>>& walkers() const { return walkers_; }

  void OnEnable() override;
  void OnDisable() override;
  void Refill();

 private:
  bool Seen(Vec3 point, const Transform& player) const;
  std::vector<Ref<GameObject>> walkers_;
};

}  // namespace ks
