#include "content/scenes/result_orbit.h"

#include "engine/scene/game_object.h"
#include "game/drive/rotate_cam.h"
#include "game/drive/spawn_handler.h"
#include "game/drive/vehicle_camera_controller.h"
#include "packages/vehicle/chase_camera.h"

namespace ks {

void ResultOrbit::OnEnable() {
  if (!orbit) return;
  // The follow camera's target comes first, the spawner's taxi second; with neither, the chase is
  // left running.
  Ref<GameObject> target = followCamera && followCamera->target ? followCamera->target : Ref<GameObject>();
  if (!target) target = SpawnHandler::Selected_Taxi.get();
  if (!target) return;
  orbit->target = target;
  // From the distance the chase had, so the view does not jump back first.
  orbit->dist = glm::distance(orbit->transform().position(), target->transform().position());
  if (followCamera) followCamera->SetEnabled(false);
  if (chaseCamera) chaseCamera->SetEnabled(false);
  orbit->SetEnabled(true);
}

void ResultOrbit::OnDisable() {
  // An orbit that is off means OnEnable gave up early, so there is nothing to restore.
  if (!orbit || !orbit->enabled()) return;
  orbit->SetEnabled(false);
  if (followCamera) {
    followCamera->SetEnabled(true);
    followCamera->ResetCamera();
  }
  if (chaseCamera) chaseCamera->SetEnabled(true);
}

}  // namespace ks
