#include "game/drive/vehicle_camera_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "game/drive/spawn_handler.h"
#include "game/drive/vehicle_view_config.h"
#include "packages/toast/toast.h"

namespace ks {

namespace {

// Used on the damping * dt factors: a long frame then lands on the goal instead of overshooting
// it.
float Clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }

// Pitch as a signed angle, so a camera tilted up a little reads as a small negative pitch.
float SignedAngle(float degrees) { return degrees > 180.0f ? degrees - 360.0f : degrees; }

}  // namespace

// Wraps the difference into -180 to 180 before scaling, since the plain one can go the long way
// round. From 350 to 10 it is -340, which becomes 20, so t = 0.5 gives 360; the result is not
// wrapped back.
float VehicleCameraController::LerpAngle(float a, float b, float t) {
  float delta = std::fmod(b - a, 360.0f);
  if (delta < 0.0f) delta += 360.0f;
  if (delta > 180.0f) delta -= 360.0f;
  return a + delta * Clamp01(t);
}

void VehicleCameraController::Start() {
  m_transform = &gameObject();
  m_orbitDistance = orbitSettings.distance;
  const Vec3 angles = transform().eulerAngles();
  m_orbitX = angles.y;
  // An euler pitch of 350 becomes -10 here, so that DragOrbit can hold it between its vertical
  // limits.
  m_orbitY = SignedAngle(angles.x);
  if (GameObject* taxi = SpawnHandler::Selected_Taxi.get().get()) {
    Follow(*taxi);
  } else {
    // Not final: LateUpdate follows a taxi as soon as one is selected.
    noted_ = true;
    engine().log().Warning("VehicleCameraController: no Selected_Taxi to follow");
  }
}

void VehicleCameraController::Follow(GameObject& vehicle) {
  followed_ = &vehicle;
  vehicleView = vehicle.GetComponent<VehicleViewConfig>();
  if (VehicleViewConfig* view = vehicleView.get()) {
    target = view->Com ? view->Com : Ref<GameObject>(&vehicle);
    targetFixedPosition = view->FixedPos;
    smoothFollowSettings.distance = view->viewDistance;
    smoothFollowSettings.height = view->viewHeight;
    smoothFollowSettings.viewHeightRatio = view->viewHeight_Ratio;
  } else {
    // The chase distance and heights stay as they were, and with no fixed viewpoint FixedView
    // copies the pose of target.
    engine().log().Warning("VehicleCameraController: " + vehicle.name + " has no VehicleViewConfig");
    target = &vehicle;
    targetFixedPosition = nullptr;
  }
  // Must come before PlaceBehind, which reads the yaw set here.
  ResetCamera();
  // Straight into place: a new taxi (the drive's start, a restart) must not be flown to.
  if (mode == Mode::SmoothFollow) PlaceBehind();
}

void VehicleCameraController::ResetCamera() {
  if (!target) return;
  const Transform& t = target->transform();
  m_smoothLastPos = t.position();
  // A gentle forward velocity gives the smoothing a heading to blend from before the taxi moves.
  m_smoothVelocity = t.forward() * 2.0f;
  m_smoothTargetAngle = t.eulerAngles().y;
}

const char* VehicleCameraController::ViewName(Mode mode) {
  switch (mode) {
    case Mode::Fixed:
      return "Fixed view";
    case Mode::SmoothFollow:
      return "Chase view";
    case Mode::TopView:
      return "Top-down view";
  }
  return "";
}

void VehicleCameraController::Announce() {
  if (toast) toast->ShowNow(ViewName(mode));
}

void VehicleCameraController::ChangeCameraView() {
  switch (mode) {
    case Mode::SmoothFollow:
      mode = Mode::TopView;
      break;
    case Mode::TopView:
      mode = Mode::SmoothFollow;
      break;
    default:
      mode = static_cast<Mode>(static_cast<int>(mode) + 1);
      break;
  }
  Announce();
}

void VehicleCameraController::LateUpdate() {
  // The spawner may have put another taxi in play.
  if (GameObject* taxi = SpawnHandler::Selected_Taxi.get().get(); taxi && taxi != followed_.get()) Follow(*taxi);

  if (const Input* input = engine().Get<Input>();
      input && (input->GetKeyDown(changeCameraKey) || input->GetButtonDown("Camera"))) {
    mode = mode == Mode::TopView ? Mode::Fixed : static_cast<Mode>(static_cast<int>(mode) + 1);
    Announce();
  }
  if (mode != m_prevMode) {
    ResetCamera();
    m_prevMode = mode;
  }
  const float dt = engine().time().deltaTime;
  switch (mode) {
    case Mode::Fixed:
      FixedView();
      break;
    case Mode::TopView:
      if (target) TopDown(dt);
      break;
    case Mode::SmoothFollow:
      if (!target) break;
      if (isDragging)
        DragOrbit(dt);
      else
        Chase(dt);
      break;
    default:
      break;
  }
}

void VehicleCameraController::FixedView() {
  const GameObject* view = targetFixedPosition ? targetFixedPosition.get() : target.get();
  if (!view) return;
  transform().SetPosition(view->transform().position());
  transform().SetRotation(view->transform().rotation());
}

void VehicleCameraController::DragOrbit(float dt) {
  const Input* input = engine().Get<Input>();
  CameraOrbitSettings& o = orbitSettings;
  if (input) {
    m_orbitX += input->GetAxis("Mouse X") * o.horizontalSpeed;
    m_orbitY -= input->GetAxis("Mouse Y") * o.verticalSpeed;
    o.distance -= input->GetAxis("Mouse ScrollWheel") * o.distanceSpeed;
  }
  // Should the limits be crossed, the lower one wins; std::clamp is undefined for that.
  m_orbitY = std::max(o.minVerticalAngle, std::min(m_orbitY, o.maxVerticalAngle));
  o.distance = std::max(o.minDistance, std::min(o.distance, o.maxDistance));
  m_orbitDistance += (o.distance - m_orbitDistance) * Clamp01(o.distanceDamping * dt);
  const Quat rotation =
      glm::slerp(transform().rotation(), Euler(m_orbitY, m_orbitX, 0.0f), Clamp01(o.orbitDamping * dt));
  transform().SetRotation(rotation);
  // Uses the eased rotation and not the wanted one, so target stays straight ahead of the camera
  // while it turns.
  transform().SetPosition(target->transform().position() + rotation * Vec3(0.0f, 0.0f, -m_orbitDistance));
}

void VehicleCameraController::Chase(float dt) {
  const CameraSmoothFollowSettings& s = smoothFollowSettings;
  const Transform& t = target->transform();
  const Vec3 at = t.position();
  // A frame of no game time (paused) has no speed to read.
  Vec3 v = dt > 0.0f ? (at - m_smoothLastPos) / dt : Vec3(0.0f);
  m_smoothLastPos = at;
  v.y = 0.0f;
  if (glm::length(v) > 1.0f) {
    m_smoothVelocity += (v - m_smoothVelocity) * Clamp01(s.velocityDamping * dt);
    m_smoothTargetAngle = glm::degrees(std::atan2(m_smoothVelocity.x, m_smoothVelocity.z));
  }
  if (!s.followVelocity) m_smoothTargetAngle = t.eulerAngles().y;

  const float wantedHeight = at.y + s.height;
  const float yaw = LerpAngle(transform().eulerAngles().y, m_smoothTargetAngle, Clamp01(s.rotationDamping * dt));
  const float y = transform().position().y;
  const float height = y + (wantedHeight - y) * Clamp01(s.heightDamping * dt);
  Vec3 position = at - (Euler(0.0f, yaw, 0.0f) * kForward) * s.distance;
  position.y = height;
  transform().SetPosition(position);
  const Vec3 lookAt = at + kUp * (s.height * s.viewHeightRatio);
  transform().LookAt(lookAt);
  PullIn(lookAt);
}

// Whatever solid stands between the taxi and the camera (a pole, an awning, a wall behind it)
// brings the camera in front of it, still looking at the taxi.
void VehicleCameraController::PullIn(Vec3 lookAt) {
  Physics* physics = engine().Get<Physics>();
  if (!physics) return;
  const Vec3 to = transform().position() - lookAt;
  const float length = glm::length(to);
  if (length < nearest) return;
  QueryOptions options;
  options.layerMask = pullInLayers;
  options.ignoreBody = followed_ ? followed_->GetComponentInParent<Rigidbody>() : nullptr;
  const Vec3 direction = to / length;
  const auto hit = physics->Raycast(lookAt, direction, length, options);
  if (!hit) return;
  constexpr float kClearance = 0.3f;  // m in front of what was hit
  transform().SetPosition(lookAt + direction * std::max(nearest, hit->distance - kClearance));
}

// High over the taxi and a little behind, looking steeply down along its heading.
void VehicleCameraController::TopDown(float dt) {
  const Transform& t = target->transform();
  const Vec3 f = t.forward();
  if (f.x * f.x + f.z * f.z > 1e-4f) m_smoothTargetAngle = glm::degrees(std::atan2(f.x, f.z));
  const float yaw =
      LerpAngle(transform().eulerAngles().y, m_smoothTargetAngle, Clamp01(smoothFollowSettings.rotationDamping * dt));
  const Vec3 at = t.position();
  transform().SetPosition(at - (Euler(0.0f, yaw, 0.0f) * kForward) * topViewBack + kUp * topViewHeight);
  transform().LookAt(at);
}

// Takes up the chase pose with no easing; target must be set.
void VehicleCameraController::PlaceBehind() {
  const CameraSmoothFollowSettings& s = smoothFollowSettings;
  const Vec3 at = target->transform().position();
  Vec3 position = at - (Euler(0.0f, m_smoothTargetAngle, 0.0f) * kForward) * s.distance;
  position.y = at.y + s.height;
  transform().SetPosition(position);
  transform().LookAt(at + kUp * (s.height * s.viewHeightRatio));
}

}  // namespace ks
