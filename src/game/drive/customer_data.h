#pragma once
// A passenger's own behaviour: waits facing the taxi, walks to its door when accepted, opens the
// door, slides onto the seat and rides parented to it; at the destination steps out and is handed
// back to the drive controller to become a pedestrian. Exactly one movement branch runs a frame,
// the first whose flag is set: SeePlayer, move, rotate, moveToSit, moveToExitPoint.
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace ks {

class Animator;
class AudioSource;
class GameObject;
class NavMeshAgent;
class Rigidbody;

class CustomerData : public Component {
 public:
  static constexpr float kTurnSpeed = 200.0f;      // degrees/s at the door and into the seat
  static constexpr float kSitSpeed = 1.0f;         // units/s sliding in, and scale/s
  static constexpr float kExitTurnSpeed = 5.0f;    // degrees/s stepping out
  static constexpr float kExitScaleSpeed = 0.05f;  // scale/s stepping out
  static constexpr float kSeatedWithin = 0.1f;

  Ref<Rigidbody> rb;
  bool move = false;
  bool rotate = false;
  bool moveToSit = false;
  bool moveToExitPoint = false;
  bool SeePlayer = true;
  Ref<GameObject> target;  // the taxi's door position
  Ref<GameObject> SitingPos;
  Ref<GameObject> ExitPosition;
  Ref<GameObject> Door;
  Ref<NavMeshAgent> agent;
  float testspeed = 1.2f;  // units/s stepping out
  Ref<GameObject> CheckPoint;
  Ref<GameObject> CheckingBox;
  float distance = 0.0f;
  Ref<Animator> animator;
  Ref<GameObject> Character;
  Ref<GameObject> PlayerTransform;  // the taxi
  Ref<AudioSource> TaxiCall;
  Vec3 targetPostition{0.0f};

  void Awake() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;

  void GetoutFromCar();
  Routine OpenCarDoor();
  Routine GetOutCarRoutine();

 private:
  void SetDoor(const char* parameter, bool value);
  void Seat();
  void StepOut();
  bool warnedNoAgent_ = false;
};

}  // namespace ks
