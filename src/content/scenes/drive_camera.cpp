#include "content/scenes/drive_camera.h"

#include "content/hud/drive_hud.h"
#include "content/scenes/result_orbit.h"
#include "engine/audio/audio_listener.h"
#include "engine/platform/preferences.h"
#include "engine/render/camera.h"
#include "engine/scene/engine.h"
#include "engine/ui/drag_area.h"
#include "engine/ui/rect_transform.h"
#include "game/drive/rotate_cam.h"
#include "game/drive/vehicle_camera_controller.h"
#include "packages/vehicle/chase_camera.h"

namespace ks {

GameObject& BuildDriveCamera(Engine& engine) {
  GameObject& cam = engine.CreateObject("Drive Camera");
  cam.tag = "MainCamera";
  cam.AddComponent<Camera>().farClipPlane = 1200.0f;
  const Preferences* prefs = engine.Get<Preferences>();
  if (prefs && prefs->GetInt(kChaseCameraPref) == 1) {
    auto& chase = cam.AddComponent<vehicle::ChaseCamera>();
    // Low behind the taxi, looking just past it, so the taxi sits above the dashboard.
    chase.distance = 6.8f;
    chase.height = 2.6f;
    chase.lookHeight = 0.3f;
    chase.lookAhead = 1.0f;
  } else {
    // Each taxi's VehicleViewConfig sets how far back and how high it sits.
    cam.AddComponent<VehicleCameraController>();
  }
  cam.AddComponent<RotateCam>().SetEnabled(false);
  cam.AddComponent<AudioListener>();
  return cam;
}

void WireDriveCamera(GameObject& camera, const DriveHud& hud) {
  auto* follow = camera.GetComponent<VehicleCameraController>();
  if (follow) follow->toast = hud.toast;
  if (follow && hud.canvasObject) {
    // Under every control of the HUD, so only a drag on the open view turns the camera.
    GameObject& area = camera.engine().CreateObject("CameraDragArea", hud.canvasObject.get());
    area.AddComponent<RectTransform>().Stretch();
    area.transform().SetAsFirstSibling();
    auto& drag = area.AddComponent<DragArea>();
    Ref<VehicleCameraController> target(follow);
    // A tap is not a drag: the orbit starts once the finger moves.
    drag.onDrag.AddListener([target](Vec2, Vec2) {
      if (target) target->OnBeginDrag();
    });
    drag.onPointerUp.AddListener([target](Vec2) {
      if (target) target->OnEndrag();
    });
  }
  if (hud.levelcompleteScreen) {
    auto& orbit = hud.levelcompleteScreen->AddComponent<ResultOrbit>();
    orbit.orbit = camera.GetComponent<RotateCam>();
    orbit.followCamera = follow;
    orbit.chaseCamera = camera.GetComponent<vehicle::ChaseCamera>();
  }
}

}  // namespace ks
