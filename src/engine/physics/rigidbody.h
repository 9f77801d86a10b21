#pragma once
// A rigid body: gives its object (and the colliders on it and on children without a body of
// their own) mass and motion. Velocities in m/s and degrees/s, forces in newtons, torques in N·m.
// Kinematic bodies hold still and move only where code puts them (MovePosition, or their
// Transform); dynamic bodies move by forces and write their pose back to their Transform.
#include <cstdint>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace ks {

class Physics;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Freezes axes of motion (world axes), as bit flags.
enum RigidbodyConstraints : uint32_t {
  kFreezeNone = 0,
  kFreezePositionX = 1u << 0,
  kFreezePositionY = 1u << 1,
  kFreezePositionZ = 1u << 2,
  kFreezeRotationX = 1u << 3,
  kFreezeRotationY = 1u << 4,
  kFreezeRotationZ = 1u << 5,
  kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
  kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
};

class Rigidbody : public Component {
 public:
  // Read at every step
  float mass = 1.0f;          // kg
  float drag = 0.0f;          // 1/s, slows linear motion by 1/(1 + drag·dt) per step
  float angularDrag = 0.05f;  // 1/s, the same for turning
  bool useGravity = true;
  uint32_t constraints = kFreezeNone;
  // Where the mass sits, in the object's local space (cars keep it low so they do not roll over).
  Vec3 centerOfMass{0.0f};

  bool isKinematic() const { return isKinematic_; }
  // Switching takes effect at once. A body released from kinematic starts at rest.
  void SetKinematic(bool kinematic);

  Vec3 velocity() const;
  void SetVelocity(Vec3 v);
  Vec3 angularVelocity() const;  // degrees/s, world axes
  void SetAngularVelocity(Vec3 degreesPerSecond);
  float speed() const;
  // Velocity of a world point fixed to the body.
  Vec3 GetPointVelocity(Vec3 worldPoint) const;
  Vec3 worldCenterOfMass() const;

  // Forces act during the next step; they are ignored on kinematic bodies.
  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

  // Kinematic bodies move there during the next step (pushing what is in the way); dynamic
  // bodies are placed there at once.
  void MovePosition(Vec3 worldPosition);

  // Largest force, torque or velocity a body accepts; beyond it values are clamped and logged.
  static constexpr float kMaxForce = 1.0e7f;
  static constexpr float kMaxSpeed = 1000.0f;

  void OnEnable() override;
  void OnDisable() override;

  // The physics world's record of this body while it is in the world.
  void* handle() const { return handle_; }
  void SetHandle(void* h) { handle_ = h; }

 private:
  bool Finite(Vec3 v, const char* what) const;
  Vec3 Bounded(Vec3 v, float max, const char* what) const;
  Physics* physics_ = nullptr;
  void* handle_ = nullptr;
  bool isKinematic_ = false;
  Vec3 restVelocity_{0.0f};  // set before the body joins the world
  Vec3 restAngularVelocity_{0.0f};
  mutable bool loggedBadValue_ = false;

  friend class Physics;
};

}  // namespace ks
