#include "game/drive/points_controller.h"

namespace ks {

void PointsController::Update() {}
void PointsController::OnTriggerEnter(Collider& /*other*/) {}
void PointsController::OnTriggerExit(Collider& /*other*/) {}

}  // namespace ks
