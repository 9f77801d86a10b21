#pragma once
// The drive's user interface: one canvas ("GamePlayCanvas", laid out for 1920×1080) with the
// fare meter, the dashboard gauges, the on-screen driving controls, the pop-ups and notices, and
// every screen and panel of a drive. The builder only makes and lays things out: the fields are
// named after the drive controller's fields they are meant for, and the buttons after the
// operation each is meant to run; the scene assembly wires both.
//
// At first every screen, panel and pop-up is hidden, except the start overlay
// (`LoadingatStart`), the controls area and the game buttons.
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/template.h"
#include "engine/ui/sprite.h"

namespace ks {

class Button;
class Canvas;
class ClientPanel;
class ControlsType;
class DashboardReadout;
class Engine;
class GameObject;
class Image;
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

struct DriveHud {
  Ref<GameObject> canvasObject;  // "GamePlayCanvas"
  Ref<Canvas> _canvas;

  // Button groups and the controls area. `rccButtons` carries the ControlsType whose six
  // layouts each carry a SetControls bound to `mobileButtons`.
  Ref<GameObject> gpButtons, rccButtons;
  Ref<ControlsType> controlsType;
  Ref<vehicle::MobileButtons> mobileButtons;
  std::vector<Ref<SetControls>> layouts;  // the six layouts' SetControls, in layout order

  // Game buttons
  Ref<Button> pauseButton, hornButton, objectiveAgainButton, mapButton;

  // Trip displays
  Ref<GameObject> FairObject;
  Ref<Text> FairText;
  Ref<GameObject> Coins, XP;  // pop-ups: child 0 an icon, child 1 the label
  Ref<GameObject> SmilyObj;
  Ref<Text> EmojiMode;
  Ref<Image> SmilieImgGameplay;
  std::vector<Sprite> smilies;  // 0 happy, 1 scared, 2 sad, 3 angry
  Ref<Image> parkingImg;        // the stop-to-board fill; its object is the indicator
  Ref<Text> timerText;          // its parent object is the timer display
  Ref<Text> missionClockText;
  Ref<GameObject> deliveredNotice;
  Ref<Text> deliveredText;

  // Dashboard; its readout writes speed and gear once its controller is set
  Ref<DashboardReadout> dashboard;
  Ref<Text> speedText, speedUnitText, gearText;
  Ref<GameObject> fuelNeedle;   // turns about z: 0 empty, -135 full
  Ref<GameObject> DamageArrow;  // turns about z: 0 intact, -100 fully damaged

  // Notices, created under redLightParent
  Ref<GameObject> redLightParent;
  Template redlight, redLightPanelty, crashedPrefab, SpeedPrefab;

  // Screens
  Ref<GameObject> levelfailScreen, levelcompleteScreen, pauseScreen, objectiveScreen, rateScreen;
  Ref<Text> objectiveText;  // child 0 of child 0 of objectiveScreen
  Ref<Text> LevelCompleteCoinsText, DistanceTraveledText, RideQualityText, XpText, LevelCompleteTotalCoinsText;
  Ref<Text> completeTourText;
  Ref<Image> SmilieImg;
  Ref<Button> DoubleRewardBtn;

  // Pause settings (a PauseScript on the pause screen, its fields filled but for controlsType,
  // which is set to `controlsType` above)
  Ref<PauseScript> pauseScript;
  Ref<Text> GraphicsText;
  std::vector<Ref<GameObject>> controlPreviews;  // six miniature layouts
  Ref<Slider> soundSlider;

  // Passenger panel (a ClientPanel component on it, its fields filled)
  Ref<GameObject> ClientPanel;
  Ref<ks::ClientPanel> clientPanel;
  Ref<GameObject> redlightBadge, overspeedBadge;
  Ref<Text> clientNameText, clientTypeText, destinationText;

  // Condition panels and the coin store
  Ref<GameObject> VipCarPanel;
  Ref<GameObject> FuelPanel, FullFuelPanel, DemagePanel, CarUptoDatePanel, StorePanel;
  Ref<Text> fuelPrice, repairPrice;

  // Overlays
  Ref<GameObject> loading, LoadingatStart;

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
