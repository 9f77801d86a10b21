#pragma once
// The drive's own camera on the player's taxi. It follows the taxi the spawner placed, with that
// vehicle's view settings, and after every frame's updates places itself by its mode: a chase
// that swings in behind the direction of travel (a free orbit while the player drags on the
// screen), a high view looking down on the taxi, or the fixed viewpoint the vehicle carries. A
// key cycles the modes and a toast names the new one; a view button toggles between the chase
// and the top view. Scenery between the taxi and the chase view pulls the camera in, so a pole
// or an awning never hides the taxi. It picks up a new taxi by itself.
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/input/input_codes.h"
#include "engine/scene/component.h"
#include "game/drive/camera_orbit_settings.h"
#include "game/drive/camera_smooth_follow_settings.h"

namespace ks {

class GameObject;
class VehicleViewConfig;
namespace toast {
class Toast;
}  // namespace toast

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
  Ref<toast::Toast> toast;      // names the view after a change; none: silent
  float topViewHeight = 24.0f;  // m above the taxi, and this far behind it, looking down
  float topViewBack = 7.0f;
  float nearest = 1.2f;   // m: scenery never pulls the chase view closer than this
  int pullInLayers = ~0;  // what counts as scenery for that (the scene leaves out map icons)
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
  static const char* ViewName(Mode mode);  // what the toast says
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
  void TopDown(float dt);
  void PullIn(Vec3 lookAt);
  void Announce();
  Ref<GameObject> followed_;  // the vehicle whose settings are in use
  bool noted_ = false;
};

}  // namespace ks
