#include "packages/pedestrians/ragdoll.h"

#include <glm/geometric.hpp>
#include <string_view>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "packages/pedestrians/limb_spring.h"

namespace ks {
namespace {

// Each limb: its bone, the bone its box reaches to (or, for an end bone, the bone whose length
// it copies times `leafScale`), thickness across and depth, and mass.
struct Limb {
  std::string_view bone;
  std::string_view reach;
  float leafScale;  // 0: reaches to `reach`; otherwise an end bone
  float width, depth, mass;
};
constexpr Limb kLimbs[] = {
    {"Hips", "", 0.0f, 0.26f, 0.18f, 10.0f},
    {"Spine", "Head", 0.0f, 0.26f, 0.2f, 18.0f},
    {"Head", "Spine", 0.5f, 0.2f, 0.21f, 5.0f},
    {"LeftUpperArm", "LeftLowerArm", 0.0f, 0.09f, 0.09f, 2.5f},
    {"LeftLowerArm", "LeftUpperArm", 1.15f, 0.08f, 0.08f, 2.0f},
    {"RightUpperArm", "RightLowerArm", 0.0f, 0.09f, 0.09f, 2.5f},
    {"RightLowerArm", "RightUpperArm", 1.15f, 0.08f, 0.08f, 2.0f},
    {"LeftUpperLeg", "LeftLowerLeg", 0.0f, 0.13f, 0.13f, 7.0f},
    {"LeftLowerLeg", "LeftUpperLeg", 1.0f, 0.11f, 0.12f, 4.0f},
    {"RightUpperLeg", "RightLowerLeg", 0.0f, 0.13f, 0.13f, 7.0f},
    {"RightLowerLeg", "RightUpperLeg", 1.0f, 0.11f, 0.12f, 4.0f},
};

Transform* FindBone(Transform& root, std::string_view name) {
  for (int i = 0; i < root.childCount(); ++i) {
    Transform& c = root.GetChild(i);
    if (c.gameObject().name == name) return &c;
    if (Transform* t = FindBone(c, name)) return t;
  }
  return nullptr;
}

}  // namespace

int MakeRagdoll(GameObject& model, Vec3 velocity) {
  struct Plan {
    Transform* bone;
    Vec3 center, size;
    float mass;
    Transform* parentBone = nullptr;  // the limb it hangs from, and where (in that limb's space)
    Vec3 joint{0.0f};
  };
  std::vector<Plan> plans;
  Transform* hips = FindBone(model.transform(), "Hips");
  // A body scale from the hip height, so the pelvis box fits short and tall people alike.
  const float scale = hips ? glm::clamp(hips->localPosition().y / 0.92f, 0.5f, 1.5f) : 1.0f;
  for (const Limb& limb : kLimbs) {
    Transform* bone = FindBone(model.transform(), limb.bone);
    if (!bone) continue;
    Vec3 segment{0.0f};
    if (limb.reach.empty()) {
      plans.push_back({bone, Vec3(0.0f), Vec3(limb.width, 0.12f, limb.depth) * scale, limb.mass});
      continue;
    }
    Transform* reach = FindBone(model.transform(), limb.reach);
    if (!reach) continue;
    segment = limb.leafScale == 0.0f ? reach->localPosition() : bone->localPosition() * limb.leafScale;
    // An end bone copies its parent's length, pointing on the way its parent points.
    if (limb.leafScale != 0.0f && limb.bone == "Head") segment = Vec3(0.0f, glm::length(segment), 0.0f);
    if (limb.leafScale != 0.0f && limb.bone != "Head") segment = Vec3(0.0f, -glm::length(segment), 0.0f);
    const float length = glm::length(segment);
    if (length < 1e-3f) continue;
    // 80 % of the segment, centred, leaves a gap at every joint so the loose boxes start apart.
    const Vec3 size(limb.width * scale, 0.8f * length, limb.depth * scale);
    plans.push_back({bone, 0.5f * segment, size, limb.mass});
  }
  for (Plan& p : plans)
    for (const Plan& q : plans)
      if (p.bone->parent() == q.bone) {
        p.parentBone = q.bone;
        p.joint = p.bone->localPosition();
      }
  for (const Plan& p : plans) {
    p.bone->SetParent(&model.transform(), true);
    GameObject& o = p.bone->gameObject();
    // The body first: a collider joining before it would belong to the walker's own body.
    auto& body = o.AddComponent<Rigidbody>();
    body.mass = p.mass;
    body.drag = 0.1f;
    body.angularDrag = 0.5f;
    body.SetVelocity(velocity);
    auto& box = o.AddComponent<BoxCollider>();
    box.center = p.center;
    box.size = p.size;
    box.friction = 0.8f;
    box.Refresh();  // it joined the world with the default shape
  }
  for (const Plan& p : plans) {
    if (!p.parentBone) continue;
    auto& spring = p.bone->gameObject().AddComponent<LimbSpring>();
    spring.other = p.parentBone->gameObject().GetComponent<Rigidbody>();
    spring.otherAnchor = p.joint;
  }
  return static_cast<int>(plans.size());
}

}  // namespace ks
