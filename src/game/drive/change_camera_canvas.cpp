#include "game/drive/change_camera_canvas.h"

#include "engine/scene/engine.h"
#include "game/drive/game_play_script.h"

namespace ks {

void ChangeCameraCanvas::OnEnable() {
  if (GamePlayScript* drive = GamePlayScript::_instance) {
    drive->ChangeToCameraMode();
  } else if (!noted_) {
    noted_ = true;
    engine().log().Warning("ChangeCameraCanvas: no GamePlayScript in the scene");
  }
}

void ChangeCameraCanvas::OnDisable() {
  // Also on the way out of the scene, when the drive controller may be gone already.
  if (GamePlayScript* drive = GamePlayScript::_instance) drive->NormalMode();
}

}  // namespace ks
