#pragma once
// The drive's own camera on the player's taxi. It follows the taxi the spawner placed, with that
// vehicle's view settings, and after every frame's updates places itself by its mode: a chase
// that swings in behind the direction of travel (a free orbit while the player drags on the
// screen), or the fixed viewpoint the vehicle carries. A key cycles the modes; a view button
// toggles between the chase and the top view. It picks up a new taxi by itself.
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/input/input_codes.h"
#include "engine/scene/component.h"
#include "game/drive/camera_orbit_settings.h"
#include "game/drive/camera_smooth_follow_settings.h"

namespace ks {

class GameObject;
class VehicleViewConfig;

class VehicleCameraController : public Component {
 public:
  enum class Mode { Fixed = 0, SmoothFollow = 1, TopView = 2 };

  Mode mode = Mode::SmoothFollow;
  Ref<GameObject> target;               // followed and looked at
  Ref<GameObject> targetFixedPosition;  // copied by the fixed views
  Key changeCameraKey = Key::C;         // the "Camera" button (keyboard and pad) cycles too
  CameraOrbitSettings orbitSettings;
  CameraSmoothFollowSettings smoothFollowSettings;
  Ref<GameObject> m_transform;  // the camera's own object
  Mode m_prevMode = Mode::SmoothFollow;
  Ref<VehicleViewConfig> vehicleView;
  float VehicleDistance = 0.0f, VehicleHeight = 0.0f, VehicleViewRatio = 0.0f;
  Vec3 m_smoothLastPos{0.0f};
  Vec3 m_smoothVelocity{0.0f};
  float m_smoothTargetAngle = 0.0f;
  float m_orbitX = 0.0f, m_orbitY = 0.0f;
  float m_orbitDistance = 0.0f;
  bool isDragging = false;

  void Start() override;
  void LateUpdate() override;

  // Bound to the view button: chase ⇄ top view (the fixed view steps on to the chase).
  void ChangeCameraView();
  void ResetCamera();
  // Bound to the drag events of the screen's drag area.
  void OnBeginDrag() { isDragging = true; }
  void OnEndrag() { isDragging = false; }

  // Follows `vehicle` from now on with its view settings, placed behind it at once. Start does
  // this with the spawner's taxi; it happens again whenever the spawner's taxi changes.
  void Follow(GameObject& vehicle);

  // Angle from `a` towards `b` along the shorter arc, by the fraction t, degrees.
  static float LerpAngle(float a, float b, float t);

 private:
  void FixedView();
  void DragOrbit(float dt);
  void Chase(float dt);
  void PlaceBehind();
  Ref<GameObject> followed_;  // the vehicle whose settings are in use
  bool noted_ = false;
};

}  // namespace ks
