#include "game/drive/pause_script.h"

namespace ks {

void PauseScript::OnEnable() {}
void PauseScript::IncreaseGameQuality() {}
void PauseScript::DecreaseGameQuality() {}
void PauseScript::SetNextControls() {}
void PauseScript::SetPreviousControls() {}
void PauseScript::SetControls() {}
void PauseScript::SetSound(Slider& /*slider*/) {}
void PauseScript::ApplyQuality() {}
void PauseScript::ShowPreview(int /*index*/) {}

}  // namespace ks
