#include "game/drive/pad_loss_pause.h"

#include "engine/input/input.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "game/drive/game_play_script.h"

namespace ks {

void PadLossPause::OnEnable() {
  if (Input* input = engine().Get<Input>())
    lost_ = input->padDisconnected.Subscribe([this](const GamepadInfo&) { PadLost(); });
}

void PadLossPause::OnDisable() { lost_ = Subscription(); }

// Only a drive under way pauses: a result or pause screen already waits for the player.
void PadLossPause::PadLost() {
  GamePlayScript* d = drive.get();
  if (!d) return;
  for (const Ref<GameObject>* screen : {&d->pauseScreen, &d->levelcompleteScreen, &d->levelfailScreen})
    if (screen->get() && (*screen)->activeSelf()) return;
  d->Pause();
  engine().log().Info(kPausedLine);
}

}  // namespace ks
