/*
 * Computes world poses on demand: a change marks this transform and those below it stale, and
 * getters rebuild just the part asked for, going up through the parents. World-space setters
 * convert into the parent's space and store local values, so the caches can always be rebuilt. The
 * tree itself belongs to the game objects.
 */
#include "engine/scene/transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/game_object.h"

namespace ks {

Transform* Transform::parent() const {
  GameObject* p = owner_.parent();
  return p ? &p->transform() : nullptr;
}

void Transform::Changed() {
  ++worldVersion_;
  stale_ = kAllStale;
  for (const auto& child : owner_.children()) {
    Transform& t = child->transform();
    // Everything below a wholly stale transform is stale already.
    if (t.stale_ != kAllStale) {
      t.Changed();
    } else {
      // Reading position() uses the parent's matrix and leaves this child's bits set, so a wholly
      // stale child may still have been read and its version must move on.
      ++t.worldVersion_;
    }
  }
}

const Mat4& Transform::World() const {
  if (stale_ & kMatrix) {
    // Scale applies first, then rotation, then translation: unrotated, with scale 2 and position
    // (1, 0, 0), the local point (1, 0, 0) becomes (3, 0, 0).
    const Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                       glm::scale(Mat4(1.0f), localScale_);
    const Transform* p = parent();
    world_ = p ? p->World() * local : local;
    stale_ &= static_cast<uint8_t>(~kMatrix);
  }
  return world_;
}

Mat4 Transform::worldToLocalMatrix() const {
  if (stale_ & kInverse) {
    worldInverse_ = glm::inverse(World());
    stale_ &= static_cast<uint8_t>(~kInverse);
  }
  return worldInverse_;
}

Vec3 Transform::position() const {
  if (const Transform* p = parent()) return p->TransformPoint(localPosition_);
  return localPosition_;
}

Quat Transform::rotation() const {
  const Transform* p = parent();
  if (!p) return localRotation_;
  if (stale_ & kRotation) {
    worldRotation_ = p->rotation() * localRotation_;
    stale_ &= static_cast<uint8_t>(~kRotation);
  }
  return worldRotation_;
}

// Multiplies scales axis by axis and ignores rotation between levels, so it is approximate for a
// rotated child of an unevenly scaled parent.
Vec3 Transform::lossyScale() const {
  const Transform* p = parent();
  if (!p) return localScale_;
  if (stale_ & kScale) {
    worldScale_ = p->lossyScale() * localScale_;
    stale_ &= static_cast<uint8_t>(~kScale);
  }
  return worldScale_;
}

void Transform::SetPosition(Vec3 world) {
  const Transform* p = parent();
  SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(Quat world) {
  const Transform* p = parent();
  // World is parent times local, so the parent's inverse goes on the left.
  SetLocalRotation(glm::normalize(p ? glm::inverse(p->rotation()) * world : world));
}

Vec3 Transform::TransformPoint(Vec3 local) const { return Vec3(World() * Vec4(local, 1.0f)); }

Vec3 Transform::InverseTransformPoint(Vec3 world) const { return Vec3(worldToLocalMatrix() * Vec4(world, 1.0f)); }

Vec3 Transform::InverseTransformDirection(Vec3 world) const { return glm::inverse(rotation()) * world; }

// A local delta is rotated but not scaled: a length of 1 moves one world unit whatever the
// object's scale.
void Transform::Translate(Vec3 delta, bool inWorldSpace) {
  SetPosition(position() + (inWorldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(Vec3 eulerDegrees, bool inWorldSpace) {
  const Quat r = Euler(eulerDegrees);
  if (inWorldSpace) {
    SetRotation(r * rotation());
  } else {
    localRotation_ = glm::normalize(localRotation_ * r);
    Changed();
  }
}

void Transform::LookAt(Vec3 target, Vec3 worldUp) {
  const Vec3 dir = target - position();
  // The squared length is tested: nearer than about 1e-6 units there is no usable direction, and
  // the rotation stays.
  if (glm::dot(dir, dir) < 1e-12f) return;
  SetRotation(LookRotation(dir, worldUp));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  // Read before Reparent, since afterwards these would follow the new parent.
  const Vec3 worldPos = position();
  const Quat worldRot = rotation();
  const Vec3 worldScale = lossyScale();
  owner_.Reparent(newParent ? &newParent->gameObject() : nullptr);
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    const Vec3 parentScale = newParent ? newParent->lossyScale() : Vec3(1.0f);
    // World scale 2 under parent scale -4 gives 2 / 4 * -1 = -0.5, and -4 * -0.5 is 2 again. The
    // floor avoids dividing by zero.
    localScale_ = worldScale / glm::max(glm::abs(parentScale), Vec3(1e-9f)) * glm::sign(parentScale);
    Changed();
  }
}

int Transform::childCount() const { return static_cast<int>(owner_.children().size()); }

Transform& Transform::GetChild(int index) const {
  return owner_.children().at(static_cast<size_t>(index))->transform();
}

Transform* Transform::Find(std::string_view name) const {
  for (const auto& child : owner_.children())
    if (child->name == name) return &child->transform();
  return nullptr;
}

int Transform::GetSiblingIndex() const { return owner_.SiblingIndex(); }

void Transform::SetSiblingIndex(int index) { owner_.MoveToSiblingIndex(index); }

void Transform::SetAsLastSibling() { owner_.MoveToSiblingIndex(-1); }

// The walk starts here, so a transform counts as its own child.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent())
    if (t == &ancestor) return true;
  return false;
}

}  // namespace ks
