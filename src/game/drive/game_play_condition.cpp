#include "game/drive/game_play_script.h"

namespace ks {

void GamePlayScript::LoadCondition() {}
void GamePlayScript::SaveCondition() {}
void GamePlayScript::UpdateFuelDisplay() {}
void GamePlayScript::SetDamageArrow() {}
void GamePlayScript::DamageOnCrash() {}
void GamePlayScript::CheckRepairStatus() {}
void GamePlayScript::HideDemagePanel() {}
void GamePlayScript::CheckFuleStatus() {}
void GamePlayScript::HideFuelPanel() {}
void GamePlayScript::RepairCarOnCoins() {}
void GamePlayScript::WatchVideoToRepairCar() {}
void GamePlayScript::RepairCompleteOnVideo() {}
void GamePlayScript::CrossClickedRepairDialouge() {}
void GamePlayScript::FuelFillOnCoins() {}
void GamePlayScript::WatchVideoToFillFuelCar() {}
void GamePlayScript::FillFuelOnVideo() {}
void GamePlayScript::CrossClickedFuelDialouge() {}
int GamePlayScript::RefuelPrice(float /*fuel*/) { return 0; }
int GamePlayScript::RepairPrice(float /*damage*/) { return 0; }

}  // namespace ks
