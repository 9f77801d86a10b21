#include "game/drive/customer_data.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"
#include "game/drive/car_points.h"
#include "game/drive/drive_report.h"
#include "game/drive/game_play_script.h"
#include "game/drive/player_trigger_handler.h"
#include "game/drive/spawn_handler.h"

namespace ks {

namespace {

// Poses closer than these count as reached, so every stepping branch ends.
constexpr float kSamePosition = 1e-5f;
// A pose set in world space and read back through the seat's parents comes back a hair off, by
// more than kSamePosition once the taxi stands far from the origin and still.
constexpr float kStepOutWithin = 1e-3f;
constexpr float kSameRotationDot = 1.0f - 1e-6f;

bool SameRotation(const Quat& a, const Quat& b) { return std::abs(glm::dot(a, b)) >= kSameRotationDot; }

// Steps no further than `maxStep` towards `to`, landing on it exactly once within reach.
Vec3 MoveTowards(Vec3 from, Vec3 to, float maxStep) {
  const Vec3 delta = to - from;
  const float length = glm::length(delta);
  if (length <= maxStep || length < kSamePosition) return to;
  return from + delta * (maxStep / length);
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  if (SameRotation(from, to)) return to;
  const float angle = glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(from, to)))));
  if (angle <= maxDegrees) return to;
  return glm::slerp(from, to, maxDegrees / angle);
}

Animator* DoorAnimator(const Ref<GameObject>& door) {
  if (!door) return nullptr;
  if (auto* animator = door->GetComponent<Animator>()) return animator;
  return door->GetComponentInChildren<Animator>(true);
}

}  // namespace

void CustomerData::Awake() {
  distance = 0.0f;
  agent = gameObject().GetComponent<NavMeshAgent>();
  move = rotate = moveToSit = moveToExitPoint = false;
  animator = gameObject().GetComponentInChildren<Animator>(true);
  if (animator) animator->Play("Wave");
  PlayerTransform = SpawnHandler::Selected_Taxi.get();
  SeePlayer = true;
}

void CustomerData::Update() {
  const float dt = engine().time().deltaTime;
  Transform& self = transform();

  if (SeePlayer) {
    if (!PlayerTransform) PlayerTransform = SpawnHandler::Selected_Taxi.get();
    if (!PlayerTransform || !Character) return;
    const Vec3 taxi = PlayerTransform->transform().position();
    targetPostition = Vec3(taxi.x, self.position().y, taxi.z);
    Character->transform().LookAt(targetPostition);
    return;
  }

  if (move) {
    if (!agent || !target) {
      if (!warnedNoAgent_) engine().log().Warning("CustomerData: no agent or door to walk to");
      warnedNoAgent_ = true;
      return;
    }
    agent->SetDestination(target->transform().position());
    return;
  }

  if (rotate) {
    if (!target) return;
    const Quat goal = target->transform().rotation();
    self.SetRotation(RotateTowards(self.rotation(), goal, kTurnSpeed * dt));
    if (SameRotation(self.rotation(), goal)) {
      if (animator) animator->Play("OpenDoor");
      rotate = false;
      StartRoutine(OpenCarDoor());
    }
    return;
  }

  if (moveToSit) {
    if (!SitingPos) return;
    const Transform& seat = SitingPos->transform();
    self.SetPosition(MoveTowards(self.position(), seat.position(), kSitSpeed * dt));
    self.SetRotation(RotateTowards(self.rotation(), seat.rotation(), kTurnSpeed * dt));
    self.SetLocalScale(MoveTowards(self.localScale(), seat.localScale(), kSitSpeed * dt));
    distance = glm::length(self.position() - seat.position());
    if (distance < kSeatedWithin) Seat();
    return;
  }

  if (moveToExitPoint) {
    if (!ExitPosition) return;
    const Transform& exit = ExitPosition->transform();
    self.SetPosition(MoveTowards(self.position(), exit.position(), testspeed * dt));
    self.SetRotation(RotateTowards(self.rotation(), exit.rotation(), kExitTurnSpeed * dt));
    self.SetLocalScale(MoveTowards(self.localScale(), Vec3(1.0f), kExitScaleSpeed * dt));
    if (glm::length(self.position() - exit.position()) < kStepOutWithin) StepOut();
  }
}

void CustomerData::Seat() {
  transform().SetParent(&SitingPos->transform(), true);
  moveToSit = false;
  if (Rigidbody* taxiBody = SpawnHandler::_rigidbody.get().get()) taxiBody->SetKinematic(false);
  if (GameObject* taxi = SpawnHandler::Selected_Taxi.get().get())
    if (auto* handler = taxi->GetComponent<PlayerTriggerHandler>()) handler->HideNavPlane();
  SetEnabled(false);
  if (DriveReport* report = DriveReport::Of(engine())) report->Seated();
  if (SpawnHandler* spawner = SpawnHandler::instance) spawner->SpawnFinalPosition();
  if (GamePlayScript* drive = GamePlayScript::_instance) drive->CustomerSitInCar();
}

void CustomerData::StepOut() {
  transform().SetParent(nullptr, true);
  const GamePlayScript* drive = GamePlayScript::_instance;
  if (Rigidbody* taxiBody = SpawnHandler::_rigidbody.get().get(); taxiBody && !(drive && drive->resultScreenUp()))
    taxiBody->SetKinematic(false);
  Rigidbody* body = rb ? rb.get() : gameObject().GetComponent<Rigidbody>();
  if (body) {
    body->useGravity = true;
    body->SetKinematic(false);
  }
  transform().SetLocalScale(Vec3(1.0f));
  if (auto* collider = gameObject().GetComponent<Collider>()) collider->SetEnabled(true);
  moveToExitPoint = false;
  if (GamePlayScript* drive = GamePlayScript::_instance) StartRoutine(drive->CustomerReachedRoutine());
  SetEnabled(false);
}

void CustomerData::OnTriggerEnter(Collider& other) {
  GameObject& volume = other.gameObject();
  if (!volume.CompareTag("doorPos")) return;
  move = false;
  if (animator) animator->Play("idle1");
  if (auto* collider = gameObject().GetComponent<Collider>()) collider->SetEnabled(false);
  Rigidbody* body = rb ? rb.get() : gameObject().GetComponent<Rigidbody>();
  if (body) {
    body->SetKinematic(true);
    body->useGravity = false;
  }
  if (const auto* points = volume.GetComponent<CarPoints>()) Door = points->Door;
  rotate = true;
  if (agent) agent->SetEnabled(false);
  volume.SetActive(false);
}

void CustomerData::SetDoor(const char* parameter, bool value) {
  if (Animator* door = DoorAnimator(Door)) door->SetBool(parameter, value);
}

void CustomerData::GetoutFromCar() { StartRoutine(GetOutCarRoutine()); }

Routine CustomerData::OpenCarDoor() {
  SetDoor("open", true);
  co_await Wait(1.0f);
  moveToSit = true;
  co_await Wait(0.6f);
  SetDoor("close", true);
  SetDoor("open", false);
  co_await Wait(3.0f);
  SetDoor("close", false);
}

Routine CustomerData::GetOutCarRoutine() {
  SetDoor("open", true);
  co_await Wait(2.5f);
  SetDoor("close", true);
  SetDoor("open", false);
  co_await Wait(3.0f);
  SetDoor("close", false);
}

}  // namespace ks
