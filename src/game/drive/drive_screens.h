#pragma once
// The drive's screen elements that its controller works: screens, panels, pop-ups, labels,
// gauges and notice markers, declared once here. The HUD builder fills them and the drive
// controller holds them as its own fields (GamePlayScript is a DriveScreens), so a new element
// is one line here plus its layout.
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/template.h"
#include "engine/ui/sprite.h"

namespace ks {

class Button;
class Canvas;
class GameObject;
class Image;
class Text;

struct DriveScreens {
  Ref<Canvas> _canvas;

  // Button groups: the game buttons and the on-screen driving controls
  Ref<GameObject> gpButtons, rccButtons;

  // Trip displays
  Ref<GameObject> FairObject;
  Ref<Text> FairText;
  Ref<GameObject> Coins, XP;  // pop-ups: child 0 an icon, child 1 the label
  Ref<GameObject> SmilyObj;
  Ref<Text> EmojiMode;
  Ref<Image> SmilieImgGameplay;
  std::vector<Sprite> smilies;  // 0 happy, 1 scared, 2 sad, 3 angry
  Ref<Image> parkingImg;        // stop-to-board / stop-to-alight progress (its fill); its object is the indicator

  // Gauges
  Ref<GameObject> fuelNeedle;   // turns about z: 0 empty, -135 full
  Ref<GameObject> DamageArrow;  // turns about z: 0 intact, -100 fully damaged

  // Notices, created under redLightParent: red light, red light with fine, crash, speeding
  Ref<GameObject> redLightParent;
  Template redlight, redLightPanelty, crashedPrefab, SpeedPrefab;

  // Screens, and the labels and image of the level-complete screen
  Ref<GameObject> levelfailScreen, levelcompleteScreen, pauseScreen, objectiveScreen, rateScreen;
  Ref<Text> levelFailCause;  // beneath the failed card's text: why ("You drove into the river")
  Ref<Text> LevelCompleteCoinsText, DistanceTraveledText, RideQualityText, XpText, LevelCompleteTotalCoinsText;
  Ref<Image> SmilieImg;
  Ref<Text> completeTourText;  // one of the passengers' thank-you lines on the result screen
  Ref<Button> DoubleRewardBtn;

  // Panels: the passenger, the VIP notice, the stations' offers and the coin store
  Ref<GameObject> ClientPanel;
  Ref<GameObject> VipCarPanel;
  Ref<GameObject> FuelPanel, FullFuelPanel, DemagePanel, CarUptoDatePanel, StorePanel;
  Ref<Text> fuelPrice, repairPrice;

  // Overlays: loading (Restart / Home) and the drive's start
  Ref<GameObject> loading, LoadingatStart;
};

}  // namespace ks
