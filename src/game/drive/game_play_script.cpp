#include "game/drive/game_play_script.h"

namespace ks {

void GamePlayScript::Awake() {}
void GamePlayScript::Start() {}
void GamePlayScript::Update() {}
void GamePlayScript::OnEnable() {}
void GamePlayScript::OnDisable() {}
void GamePlayScript::OnDestroy() {}
void GamePlayScript::CustomerPicked() {}
void GamePlayScript::AddFair(int /*fair*/) {}
void GamePlayScript::LevelComplete() {}
void GamePlayScript::LevelFailed(std::string_view /*cause*/) {}
void GamePlayScript::ShowGameOver(std::string_view /*cause*/) {}
void GamePlayScript::Crashed() {}
void GamePlayScript::SpeedCheck() {}
void GamePlayScript::MinusXP(int /*a*/) {}
void GamePlayScript::MinusCoins(int /*a*/) {}
void GamePlayScript::AddCoins(int /*a*/) {}
void GamePlayScript::SignaleCrossed() {}
void GamePlayScript::SignaleCrossedwithPanelty() {}
void GamePlayScript::ShowClientPanel() {}
void GamePlayScript::ShowObjectiveScreen(const std::string& /*s*/) {}
void GamePlayScript::CustomerSitInCar() {}
Routine GamePlayScript::CustomerReachedRoutine() { co_return; }
void GamePlayScript::MovePlayerToPath() {}
void GamePlayScript::ResetVehicleOnDieCustomer() {}
void GamePlayScript::DoubleReward() {}
void GamePlayScript::NormalMode() {}
void GamePlayScript::ChangeToCameraMode() {}
void GamePlayScript::Pause() {}
void GamePlayScript::Resume() {}
void GamePlayScript::Restart() {}
void GamePlayScript::Home() {}
void GamePlayScript::Continue() {}
void GamePlayScript::ShowDoubleReward() {}
void GamePlayScript::ShowRateScreen() {}
void GamePlayScript::Rate() {}
void GamePlayScript::NotNow() {}
void GamePlayScript::OK_ButtonPressedClientPanel() {}
void GamePlayScript::OK_ButtonPressed() {}
void GamePlayScript::ShowObjectiveScreen() {}
void GamePlayScript::PlayHorn() {}
void GamePlayScript::HideGPButtons() {}
void GamePlayScript::ShowGPButtons() {}
void GamePlayScript::HideBanner() {}
void GamePlayScript::ActiveBanner() {}
void GamePlayScript::ResetCoins() {}
void GamePlayScript::ResetXP() {}
void GamePlayScript::AddXP(int /*a*/) {}
void GamePlayScript::ResetEmojiMode() {}
void GamePlayScript::ActiveTrafficFun(bool /*stat*/) {}
void GamePlayScript::StartCar() {}
void GamePlayScript::HideAssets() {}
void GamePlayScript::ActiveGamePlayAssets() {}
void GamePlayScript::RainEffect() {}
void GamePlayScript::ShowBanner() {}
void GamePlayScript::ShowNotice(const Template& /*notice*/) {}
void GamePlayScript::SetRideQuality(int /*smiley*/, const char* /*label*/) {}
Routine GamePlayScript::DelayLevelFailed() { co_return; }
Routine GamePlayScript::DelayLevelComplete() { co_return; }
Routine GamePlayScript::DelayXP(bool /*done*/) { co_return; }
Routine GamePlayScript::DelayCoins(bool /*done*/) { co_return; }
void GamePlayScript::ReleaseWaitingPassenger(GameObject& /*passenger*/) {}

}  // namespace ks
