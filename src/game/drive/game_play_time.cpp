#include "game/drive/game_play_script.h"

namespace ks {

void GamePlayScript::StartTimer(float /*timer*/) {}
void GamePlayScript::ResumeTimer() {}
void GamePlayScript::StopTimer(bool /*done*/) {}
Routine GamePlayScript::ChekcTime() { co_return; }
void GamePlayScript::CalculateGameTime() {}

}  // namespace ks
