#pragma once
// The drive's user interface: one canvas ("GamePlayCanvas", laid out for 1920×1080) with the
// fare meter, the dashboard gauges, the on-screen driving controls, the pop-ups and notices, and
// every screen and panel of a drive. The builder only makes and lays things out: the controller's
// elements are its own fields (DriveScreens), the buttons are named after the operation each is
// meant to run, and the scene assembly binds them.
//
// At first every screen, panel and pop-up is hidden, except the start overlay
// (`LoadingatStart`), the controls area and the game buttons.
#include <vector>

#include "engine/core/ref.h"
#include "game/drive/drive_screens.h"

namespace ks {

class Button;
class ClientPanel;
class ControlsType;
class DashboardReadout;
class Engine;
class GameObject;
class PauseScript;
class SetControls;
class Slider;
class Text;
namespace minimap {
class MinimapImage;
}  // namespace minimap
namespace toast {
class Toast;
}  // namespace toast
namespace vehicle {
class MobileButtons;
class OnScreenPedal;
class OnScreenWheel;
}  // namespace vehicle

// What the builder makes: the controller's screen elements (DriveScreens, handed to the
// controller whole) and the rest of the interface, which the scene assembly binds.
struct DriveHud : DriveScreens {
  Ref<GameObject> canvasObject;  // "GamePlayCanvas"

  // The controls area: `rccButtons` carries the ControlsType whose six layouts each carry a
  // SetControls bound to `mobileButtons`.
  Ref<ControlsType> controlsType;
  Ref<vehicle::MobileButtons> mobileButtons;
  std::vector<Ref<SetControls>> layouts;  // the six layouts' SetControls, in layout order

  // Game buttons
  Ref<Button> pauseButton, hornButton, objectiveAgainButton, mapButton;

  // Clocks and the mission's notice
  Ref<Text> timerText;  // its parent object is the timer display
  Ref<GameObject> deliveredNotice;
  Ref<Text> deliveredText;

  // Dashboard; its readout writes speed and gear once its controller is set
  Ref<DashboardReadout> dashboard;
  Ref<Text> speedText, speedUnitText, gearText;

  Ref<Text> objectiveText;  // child 0 of child 0 of objectiveScreen

  // Pause settings (a PauseScript on the pause screen, its fields filled)
  Ref<PauseScript> pauseScript;
  Ref<Text> GraphicsText;
  std::vector<Ref<GameObject>> controlPreviews;  // six miniature layouts
  Ref<Slider> soundSlider;

  // The passenger panel's ClientPanel component, its fields filled
  Ref<ks::ClientPanel> clientPanel;
  Ref<GameObject> redlightBadge, overspeedBadge;
  Ref<Text> clientNameText, clientTypeText, destinationText;

  // Buttons, named after what they run
  Ref<Button> resumeButton, continueButton, doubleRewardButton, rateButton, notNowButton;
  std::vector<Ref<Button>> restartButtons, homeButtons;
  Ref<Button> showRateButton;  // "Rate" on the level-complete screen: opens the rate screen
  Ref<Button> clientPanelOkButton, objectiveOkButton, vipCloseButton;
  Ref<Button> fuelOnCoinsButton, fuelVideoButton, fuelCloseButton, fullFuelCloseButton;
  Ref<Button> repairOnCoinsButton, repairVideoButton, repairCloseButton, upToDateCloseButton;
  Ref<Button> storeCloseButton;
  Ref<Button> qualityUpButton, qualityDownButton, nextControlsButton, previousControlsButton;

  // The minimap panel (its image shows the minimap camera's texture) and the whole-map view,
  // hidden at first, with its close button
  Ref<GameObject> minimapPanel, mapView;
  Ref<minimap::MinimapImage> minimapImage;
  Ref<Button> mapCloseButton;

  // One short line above the taxi that goes by itself ("Back on the road"); under every screen
  Ref<toast::Toast> toast;
};

DriveHud BuildDriveHud(Engine& engine);

}  // namespace ks
