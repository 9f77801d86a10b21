#pragma once
// The low-poly people of the town: a rig of named bones (the "Person" controller's: Hips > Spine
// > Head, two-part arms and legs) with a small mesh on each bone, dressed from one palette.
// Passenger templates take one of PersonLooks(); walkers draw a RandomLook().
#include <vector>

#include "engine/core/math.h"

namespace ks {

class Engine;
class GameObject;
class Random;

struct PersonLook {
  enum class Hair { Short, Long, Bun, Bald, Ponytail };
  bool female = false;
  float height = 1.75f;  // m, feet to crown
  float girth = 1.0f;    // 1 = average build; widens torso, hips and limbs
  Vec4 skin{0.93f, 0.76f, 0.62f, 1.0f};
  Vec4 hairColor{0.25f, 0.16f, 0.1f, 1.0f};
  Vec4 shirt{0.2f, 0.55f, 0.7f, 1.0f};
  Vec4 legs{0.2f, 0.25f, 0.4f, 1.0f};  // trousers, or the skirt
  Vec4 shoes{0.15f, 0.12f, 0.1f, 1.0f};
  Hair hair = Hair::Short;
  bool skirt = false;
  bool longSleeves = false;
};

// The fixed looks of the passenger templates (ten, all different).
const std::vector<PersonLook>& PersonLooks();
// A look drawn from the same palette.
PersonLook RandomLook(Random& random);

// Makes a person standing at the parent's origin facing +Z: an object "Person" carrying the
// Animator with the built-in "Person" controller, its bones below it, meshes on the bones.
GameObject& BuildPerson(Engine& engine, const PersonLook& look, GameObject* parent = nullptr);
// The same with a resting lean of the spine and a reach of the arms (degrees forward), for poses
// the clips leave alone (a rider's hands on the handlebar while "sit" poses the legs).
GameObject& BuildPersonLeaning(Engine& engine, const PersonLook& look, GameObject* parent, float spineLean,
                               float armReach);

}  // namespace ks
