#include "game/drive/spawn_handler.h"

namespace ks {

void SpawnHandler::Awake() {}
void SpawnHandler::OnDestroy() {}
void SpawnHandler::SpawnFinalPosition() {}
void SpawnHandler::SpawnMission(int /*level*/) {}
void SpawnHandler::SpawnDrivingTest(int /*level*/) {}
void SpawnHandler::SpawnCharacter() {}
void SpawnHandler::CrossClickVipCarPanel() {}
void SpawnHandler::startEngine() {}
void SpawnHandler::MoveTaxiTo(GameObject& /*levelRoot*/) {}

}  // namespace ks
