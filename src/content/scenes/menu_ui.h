#pragma once
// The main menu's interface, laid out for 1920×1080: the header (driver card, coins, experience),
// the main panel, the mode panel with the mission and driving-test lists, the vehicle panel, the
// "Career levels" page, and on a canvas above them the dialogs (quit, purchase, privacy,
// settings, store, watch videos, achievements, the prize box) and the calendar's place. The builder only makes
// and lays things out; the scene assembly wires the components and binds the buttons.
#include <array>
#include <string>
#include <vector>

#include "content/hud/store_screen.h"
#include "engine/core/ref.h"

namespace ks {

class AchievementsManager;
class Button;
class Canvas;
class Engine;
class GameObject;
class Text;
class WatchVideoStore;

struct MenuUi {
  Ref<GameObject> canvasObject, dialogCanvasObject;
  Ref<Canvas> canvas;

  // Header: each counter's first child carries its number.
  Ref<GameObject> headerPannel, coinsObject, xpObject, driverCard;
  Ref<Text> coinsLabel, driverName, driverXp;

  Ref<GameObject> mainPanel;
  Ref<Button> play, careerLevels, store, settings, dailyPrize, rate, moreGames, privacy, quit;
  Ref<Button> achievements;  // wears the badge while anything is claimable
  Ref<GameObject> achievementsBadge;
  Ref<Button> headerStore;  // the "+" beside the header's coins

  // The mode panel and its three sub-panels.
  Ref<GameObject> modePanel, modeSelectionPannel, missionSelectionPannel, drivingTestPannel;
  Ref<Button> freeMode, careerMode, missionMode, drivingTestMode;
  Ref<Button> careerUnlock, missionUnlock, drivingTestUnlock, modeBack;
  Ref<GameObject> missionPannel;  // the strip under its mask
  Ref<Button> missionRight, missionLeft, missionsBack, testsBack;
  std::vector<Ref<Button>> missionButtons, testButtons;

  // The vehicle panel (a stand-in until the taxi rank's own screen comes).
  Ref<GameObject> vehiclePanel;
  Ref<Text> vehicleName;
  Ref<Button> vehicleContinue, vehicleBack, vehicleStore;

  // "Career levels"
  Ref<GameObject> levelPage, loadingPanel;
  std::vector<Ref<Button>> levelButtons;
  Ref<Button> levelBack;

  // Dialogs
  Ref<GameObject> quitPanel;
  Ref<Button> quitYes, quitNo;
  Ref<GameObject> purchaseDialog;
  Ref<Text> purchaseText;
  Ref<Button> purchaseBuy, purchaseCancel;
  Ref<GameObject> privacyPanel;
  Ref<Button> privacyLink, privacyDecline, privacyClose;
  Ref<GameObject> settingsPanel, soundSwitch, musicSwitch;  // each switch: child 0 off, child 1 on
  Ref<Button> soundOffLook, soundOnLook, musicOffLook, musicOnLook, settingsClose;
  Ref<GameObject> storePanel, watchVideoPanel;
  Ref<Button> storeBack, watchVideoBack;
  hud::StoreScreen storeScreen;  // storePanel and storeBack are its screen and close button
  Ref<WatchVideoStore> tiers;
  std::array<Ref<Button>, 6> tierWatch;  // in the order of the tiers: 1, 2, 3, 4, 5, 10 videos
  Ref<GameObject> achievementsPanel;
  Ref<AchievementsManager> achievementsManager;
  std::array<Ref<Button>, 7> claimButtons;
  Ref<Button> achievementsBack;
  Ref<GameObject> prizeBox;
  Ref<Text> prizeText;
  Ref<Button> prizeOk;
  Ref<GameObject> calendarPlace;  // the calendar's window goes under it
};

// `vehicleName` is the taxi on show in the vehicle panel.
MenuUi BuildMenuUi(Engine& engine, const std::string& vehicleName);

namespace menu_ui_parts {
// Filled in by the two halves of the builder.
void BuildPanels(Engine& engine, MenuUi& ui, const std::string& vehicleName);
void BuildDialogs(Engine& engine, MenuUi& ui);
// The store, the watch-videos tiers and the achievements panel, on the dialogs' canvas.
void BuildRewardDialogs(Engine& engine, MenuUi& ui);
}  // namespace menu_ui_parts

}  // namespace ks
