#include "content/scenes/drive_hud_wiring.h"

#include <functional>

#include "content/hud/drive_hud.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "game/drive/game_play_script.h"
#include "game/drive/pause_script.h"
#include "game/drive/spawn_handler.h"

namespace ks {

namespace {

// An empty button reference is skipped, so a HUD without some button can be wired by the same list
// of calls.
void Bind(const Ref<Button>& button, std::function<void()> run) {
  if (button) button->onClick.AddListener(std::move(run));
}

}  // namespace

void WireDriveHud(GamePlayScript& drive, const DriveHud& hud) {
  GamePlayScript* d = &drive;
  Bind(hud.pauseButton, [d] { d->Pause(); });
  Bind(hud.resumeButton, [d] { d->Resume(); });
  for (const Ref<Button>& b : hud.restartButtons) Bind(b, [d] { d->Restart(); });
  for (const Ref<Button>& b : hud.homeButtons) Bind(b, [d] { d->Home(); });
  Bind(hud.continueButton, [d] { d->Continue(); });
  Bind(hud.doubleRewardButton, [d] { d->ShowDoubleReward(); });
  Bind(hud.showRateButton, [d] { d->ShowRateScreen(); });
  Bind(hud.rateButton, [d] { d->Rate(); });
  Bind(hud.notNowButton, [d] { d->NotNow(); });
  Bind(hud.clientPanelOkButton, [d] { d->OK_ButtonPressedClientPanel(); });
  Bind(hud.objectiveOkButton, [d] { d->OK_ButtonPressed(); });
  Bind(hud.objectiveAgainButton, [d] { d->ShowObjectiveScreen(); });
  Bind(hud.hornButton, [d] { d->PlayHorn(); });
  Bind(hud.vipCloseButton, [] {
    if (SpawnHandler* spawner = SpawnHandler::instance) spawner->CrossClickVipCarPanel();
  });
  Bind(hud.fuelOnCoinsButton, [d] { d->FuelFillOnCoins(); });
  Bind(hud.fuelVideoButton, [d] { d->WatchVideoToFillFuelCar(); });
  Bind(hud.fuelCloseButton, [d] { d->CrossClickedFuelDialouge(); });
  Bind(hud.fullFuelCloseButton, [d] {
    if (d->FullFuelPanel) d->FullFuelPanel->SetActive(false);
  });
  Bind(hud.repairOnCoinsButton, [d] { d->RepairCarOnCoins(); });
  Bind(hud.repairVideoButton, [d] { d->WatchVideoToRepairCar(); });
  Bind(hud.repairCloseButton, [d] { d->CrossClickedRepairDialouge(); });
  Bind(hud.upToDateCloseButton, [d] {
    if (d->CarUptoDatePanel) d->CarUptoDatePanel->SetActive(false);
  });
  Bind(hud.storeCloseButton, [d] {
    if (d->StorePanel) d->StorePanel->SetActive(false);
  });
  if (PauseScript* pause = hud.pauseScript.get()) {
    Bind(hud.qualityUpButton, [pause] { pause->IncreaseGameQuality(); });
    Bind(hud.qualityDownButton, [pause] { pause->DecreaseGameQuality(); });
    Bind(hud.nextControlsButton, [pause] { pause->SetNextControls(); });
    Bind(hud.previousControlsButton, [pause] { pause->SetPreviousControls(); });
    if (Slider* slider = hud.soundSlider.get())
      slider->onValueChanged.AddListener([pause, slider](float) { pause->SetSound(*slider); });
  }
}

}  // namespace ks
