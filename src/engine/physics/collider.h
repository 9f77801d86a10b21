#pragma once
// A collider: the shape of an object for the physics world. Colliders on a body's object, and on
// its children that have no body of their own, belong to that body; the others are static.
// A trigger collider reports overlaps (OnTriggerEnter/Stay/Exit) and never pushes.
// Shape fields are read when the collider joins the world; call Refresh() after changing them.
#include <string>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace ks {

class GameObject;
class Physics;
class Rigidbody;

class Collider : public Component {
 public:
  enum class Shape { Box, Sphere, Capsule, Mesh };

  bool isTrigger = false;
  Vec3 center{0.0f};  // in the object's local space
  // Surface grip and bounce, 0..1 (read when the collider joins the world).
  float friction = 0.6f;
  float bounciness = 0.0f;

  virtual Shape shape() const = 0;
  // The body this collider belongs to, or nullptr for a static collider.
  Rigidbody* attachedRigidbody() const;
  // Re-reads the shape fields (leaves and re-joins the world; overlaps carry on).
  void Refresh();

  void OnEnable() override;
  void OnDisable() override;

  void* handle() const { return handle_; }
  void SetHandle(void* h) { handle_ = h; }

 private:
  Physics* physics_ = nullptr;
  void* handle_ = nullptr;
  friend class Physics;
};

// What OnCollisionEnter is told about the other side of a contact.
struct Collision {
  GameObject* gameObject = nullptr;  // the other object (its body's object for a body's collider)
  Collider* collider = nullptr;      // the other collider
  Rigidbody* rigidbody = nullptr;    // the other body, if it has one
  Vec3 point{0.0f};                  // a contact point, world space
  Vec3 normal{0.0f};                 // pointing from the other side towards this one
  Vec3 relativeVelocity{0.0f};       // this side's velocity minus the other's, before the contact
  float relativeSpeed = 0.0f;        // its length, m/s
};

}  // namespace ks
