#pragma once
// Where an object is: local position, rotation and scale relative to its parent, and the order
// of its children. World values are computed from the parent chain when first asked after a
// change and kept until this transform or one above it changes again.
#include <cstdint>
#include <string_view>

#include "engine/core/math.h"
#include "engine/core/same_bits.h"

namespace ks {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return owner_; }

  // Local space
  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  Vec3 localEulerAngles() const { return EulerAngles(localRotation_); }
  // Setting the value a transform already has (to the bit) keeps what is cached below it.
  void SetLocalPosition(Vec3 p) {
    if (SameBits(p, localPosition_)) return;
    localPosition_ = p;
    Changed();
  }
  void SetLocalRotation(Quat q) {
    if (SameBits(q, localRotation_)) return;
    localRotation_ = q;
    Changed();
  }
  void SetLocalScale(Vec3 s) {
    if (SameBits(s, localScale_)) return;
    localScale_ = s;
    Changed();
  }
  void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Euler(degrees)); }
  // Both at once (a posed bone): what is below goes stale once, not twice.
  void SetLocalPositionAndRotation(Vec3 p, Quat q) {
    const bool same = SameBits(p, localPosition_) && SameBits(q, localRotation_);
    if (same) return;
    localPosition_ = p;
    localRotation_ = q;
    Changed();
  }

  // World space
  Vec3 position() const;
  Quat rotation() const;
  Vec3 eulerAngles() const { return EulerAngles(rotation()); }
  Vec3 lossyScale() const;
  void SetPosition(Vec3 world);
  void SetRotation(Quat world);
  void SetEulerAngles(Vec3 degrees) { SetRotation(Euler(degrees)); }
  Vec3 forward() const { return rotation() * kForward; }
  Vec3 right() const { return rotation() * kRight; }
  Vec3 up() const { return rotation() * kUp; }
  Mat4 localToWorldMatrix() const { return World(); }
  Mat4 worldToLocalMatrix() const;
  // Moves on whenever the world pose (position, rotation or scale) may have changed, by this
  // transform or one above it, so a reader that keeps the last value it saw can skip the rest.
  uint32_t worldVersion() const { return worldVersion_; }

  // Conversions between this transform's local space and world space
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
  Vec3 InverseTransformDirection(Vec3 world) const;

  // Movement helpers
  void Translate(Vec3 delta, bool inWorldSpace = false);
  void Rotate(Vec3 eulerDegrees, bool inWorldSpace = false);
  // Turns so that forward points at `target`, keeping up as close to `worldUp` as possible.
  void LookAt(Vec3 target, Vec3 worldUp = kUp);
  void LookAt(const Transform& target, Vec3 worldUp = kUp) { LookAt(target.position(), worldUp); }

  // Hierarchy (owned by the objects; these are views of it)
  Transform* parent() const;
  // Moves this object under `newParent` (nullptr: to the scene root). With worldPositionStays
  // the world pose is kept; otherwise the local values are kept.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  int childCount() const;
  Transform& GetChild(int index) const;
  // The direct child with this name, or nullptr.
  Transform* Find(std::string_view name) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  bool IsChildOf(const Transform& ancestor) const;

 private:
  friend class GameObject;
  // What the cache holds; a transform whose every part is stale has only stale ones below it.
  enum : uint8_t { kMatrix = 1, kInverse = 2, kRotation = 4, kScale = 8, kAllStale = 15 };

  // The local values changed or the parent did: this world pose and every one below go stale.
  void Changed();
  const Mat4& World() const;

  GameObject& owner_;
  Vec3 localPosition_{0.0f};
  Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 localScale_{1.0f};
  mutable uint8_t stale_ = kAllStale;
  uint32_t worldVersion_ = 0;
  mutable Mat4 world_{1.0f};
  mutable Mat4 worldInverse_{1.0f};
  mutable Quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable Vec3 worldScale_{1.0f};
};

}  // namespace ks
