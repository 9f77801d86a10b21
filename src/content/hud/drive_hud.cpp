#include "content/hud/drive_hud.h"

#include <utility>
#include <vector>

#include "content/hud/hud_art.h"
#include "content/hud/hud_minimap.h"
#include "content/hud/hud_parts.h"
#include "content/hud/modal_screen.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "packages/toast/toast.h"

namespace ks {

namespace {

// Screens that hold the drive keep the pad's focus to themselves while they show.
void MakeModal(DriveHud& hud) {
  std::vector<Ref<CanvasGroup>> behind;
  for (const Ref<GameObject>& layer : {hud.gpButtons, hud.rccButtons, hud.VipCarPanel, hud.FuelPanel, hud.FullFuelPanel,
                                       hud.DemagePanel, hud.CarUptoDatePanel})
    behind.emplace_back(&layer->AddComponent<CanvasGroup>());
  const std::pair<Ref<GameObject>, Ref<Button>> screens[] = {
      {hud.levelfailScreen, hud.restartButtons.at(1)},
      {hud.levelcompleteScreen, hud.continueButton},
      {hud.pauseScreen, hud.resumeButton},
      {hud.objectiveScreen, hud.objectiveOkButton},
      {hud.rateScreen, hud.rateButton},
      {hud.ClientPanel, hud.clientPanelOkButton},
      {hud.StorePanel, hud.storeCloseButton},
  };
  for (const auto& [screen, first] : screens) {
    auto& modal = screen->AddComponent<ModalScreen>();
    modal.firstFocus = first;
    modal.behind = behind;
  }
}

}  // namespace

DriveHud BuildDriveHud(Engine& engine) {
  DriveHud hud;
  hud::Kit kit(engine);
  GameObject& canvas = engine.CreateObject("GamePlayCanvas");
  canvas.AddComponent<RectTransform>();
  hud._canvas = &canvas.AddComponent<Canvas>();
  // Between width and height, so wide phones and 4:3 tablets both keep the corners usable.
  canvas.AddComponent<CanvasScaler>().matchWidthOrHeight = 0.5f;
  hud.canvasObject = &canvas;
  // Built hidden, so every component first wakes with its fields filled (the controls area
  // shows the chosen layout, and that layout binds its controls, once).
  canvas.SetActive(false);
  for (Mood m : {Mood::Happy, Mood::Scared, Mood::Sad, Mood::Angry}) hud.smilies.push_back(PaintFace(m));

  hud::BuildDashboard(kit, canvas, hud);
  hud::BuildControls(kit, canvas, hud);
  hud::BuildTripDisplays(kit, canvas, hud);
  hud::BuildPanels(kit, canvas, hud);
  hud::BuildMinimap(kit, canvas, hud);
  // Above the taxi's roof in the chase view, clear of the dashboard and the pedals.
  hud.toast = &toast::Toast::Build(engine, canvas, 790.0f);
  hud::BuildScreens(kit, canvas, hud);
  hud::BuildOverlays(kit, canvas, hud);
  MakeModal(hud);
  canvas.SetActive(true);
  return hud;
}

}  // namespace ks
