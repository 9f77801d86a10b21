#include "content/scenes/main_menu_scene.h"

#include <string>

#include "content/city/city_map.h"
#include "content/city/level_check.h"
#include "content/hud/hud_kit.h"
#include "content/scenes/menu_handles.h"
#include "content/scenes/menu_showroom.h"
#include "content/scenes/menu_ui.h"
#include "content/taxis/taxi_lineup.h"
#include "engine/platform/preferences.h"
#include "engine/render/camera.h"
#include "engine/scene/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/frontend/auto_text.h"
#include "game/frontend/coins_text.h"
#include "game/frontend/level_selection.h"
#include "game/frontend/level_selection_handler.h"
#include "game/frontend/loading_screen.h"
#include "game/frontend/main_menu.h"
#include "game/frontend/main_menu_script.h"
#include "game/frontend/menu_back.h"
#include "game/frontend/mode_selection_script.h"
#include "game/frontend/panel_focus.h"
#include "game/frontend/purchase_dialog.h"
#include "game/frontend/scene_names.h"
#include "game/progress/database_manager.h"
#include "game/progress/keys.h"
#include "game/rewards/screens/achievements_manager.h"
#include "game/rewards/screens/watch_video_store.h"
#include "packages/dailyrewards/calendar_window.h"
#include "packages/dailyrewards/daily_rewards.h"

namespace ks {

namespace {

void On(const Ref<Button>& b, std::function<void()> f) {
  if (b) b->onClick.AddListener(std::move(f));
}

void Focus(const Ref<GameObject>& panel, std::vector<Ref<Selectable>> actions) {
  if (panel) panel->AddComponent<PanelFocus>().actions = std::move(actions);
}

template <class T>
std::vector<Ref<Selectable>> Selectables(const std::vector<Ref<T>>& buttons) {
  return {buttons.begin(), buttons.end()};
}

std::string TaxiName(int vehicle) { return std::string(TaxiAt(vehicle).displayName); }

std::array<std::string, 7> PrizeLines() {
  return {"1000 coins",
          "3000 coins",
          "the " + TaxiName(3),
          "5000 coins",
          "the " + TaxiName(5) + " and the " + TaxiName(6),
          "10000 coins",
          "the " + TaxiName(9)};
}

}  // namespace

void BuildMainMenuScene(Engine& engine) {
  const Preferences* prefs = engine.Get<Preferences>();
  const int vehicle = prefs ? prefs->GetInt(keys::CurrentVehicle) : 0;
  Camera& camera = BuildMenuShowroom(engine, IsTaxiIndex(vehicle) ? vehicle : 0);
  const MenuUi ui = BuildMenuUi(engine, TaxiName(IsTaxiIndex(vehicle) ? vehicle : 0));

  GameObject& root = engine.CreateObject("MainMenu");
  MainMenu& menu = root.AddComponent<MainMenu>();
  MainMenuScript& script = root.AddComponent<MainMenuScript>();
  PurchaseDialog& purchase = root.AddComponent<PurchaseDialog>();
  MenuHandles& handles = root.AddComponent<MenuHandles>();
  MenuBack& back = root.AddComponent<MenuBack>();
  handles.ui = ui;
  handles.back = &back;

  // The calendar pops up over the menu when a prize is due.
  CalendarWindowStyle calendarStyle;
  calendarStyle.prizeLines = PrizeLines();
  calendarStyle.prizeLines[2] = TaxiName(3);
  calendarStyle.prizeLines[4] = TaxiName(5) + " and " + TaxiName(6);
  calendarStyle.prizeLines[6] = TaxiName(9);
  calendarStyle.card = hud::kCard;
  // Raised clear of the Achievements button, so its badge still tells of a prize to claim there.
  calendarStyle.position = {0.0f, 80.0f};
  DailyRewards& calendar = BuildCalendarWindow(engine, root, *ui.calendarPlace, calendarStyle);
  handles.dailyRewards = &calendar;

  menu.mainPanel = ui.mainPanel;
  menu.modePanel = ui.modePanel;
  menu.vehicleSelectionPanel = ui.vehiclePanel;
  menu.storePanel = ui.storePanel;
  menu.settingsPanel = ui.settingsPanel;
  menu.quitPanel = ui.quitPanel;
  menu.coinsText = ui.coinsLabel;  // the header's coin label, which MainMenuScript also writes
  menu.dailyRewards = &calendar;
  menu.prizeBox = ui.prizeBox;
  menu.prizeText = ui.prizeText;
  menu.prizeLines = PrizeLines();
  menu.privacyPanel = ui.privacyPanel;
  menu.careerLevelsButton = ui.careerLevels;

  script._MMobject = ui.mainPanel;
  script._LSSobject = ui.levelPage;
  script._COINSobject = ui.coinsObject;
  script._XPobject = ui.xpObject;
  script.settingsPannel = ui.settingsPanel;
  script.soundPannel = ui.soundSwitch;
  script.musicPannel = ui.musicSwitch;
  script.selectionPannel = ui.modePanel;
  script.exitPannel = ui.quitPanel;
  script.headerPannel = ui.headerPannel;
  script.storePannel = ui.storePanel;
  script.watchVideoStore = ui.watchVideoPanel;
  script.purchasedialog = ui.purchaseDialog;

  purchase.dialog = ui.purchaseDialog;
  purchase.priceText = ui.purchaseText;
  purchase.buyButton = ui.purchaseBuy;
  purchase.cancelButton = ui.purchaseCancel;

  LevelSelectionHandler& modes = ui.modePanel->AddComponent<LevelSelectionHandler>();
  modes.modeSelectionPannel = ui.modeSelectionPannel;
  modes.missionSelectionPannel = ui.missionSelectionPannel;
  modes.drivingTestPannel = ui.drivingTestPannel;
  modes.missionRightButton = ui.missionRight;
  modes.missionLeftBtn = ui.missionLeft;
  modes.missionPannel = ui.missionPannel;
  modes.missionUnlockButton = ui.missionUnlock;
  modes.careerUnlockButton = ui.careerUnlock;
  modes.drivingTestUnlockButton = ui.drivingTestUnlock;
  modes.missionMode = ui.missionMode;
  modes.careerMode = ui.careerMode;
  modes.drivingTestMode = ui.drivingTestMode;
  // A level the town cannot play keeps its button disabled; the log says why, once a menu.
  const CityMap town = ShippedCityMap();
  modes.whyMissionClosed = WhyLevelsCannotStart(town, LevelKind::Mission, static_cast<int>(ui.missionButtons.size()));
  modes.whyTestClosed = WhyLevelsCannotStart(town, LevelKind::DrivingTest, static_cast<int>(ui.testButtons.size()));
  for (const auto* list : {&modes.whyMissionClosed, &modes.whyTestClosed})
    for (const std::string& why : *list)
      if (!why.empty()) engine.log().Warning("Level list: " + why + "; its button stays disabled");
  ModeSelectionScript& framing = ui.modePanel->AddComponent<ModeSelectionScript>();
  framing._canvas = ui.canvas;
  framing.camera = &camera;

  LevelSelection& levels = ui.levelPage->AddComponent<LevelSelection>();
  levels.vehicleSelectionPanel = ui.vehiclePanel;
  levels.loadingPanel = ui.loadingPanel;
  levels.levelButtons = ui.levelButtons;

  ui.driverXp->gameObject().AddComponent<CoinsText>().current = CoinsText::Currency::XP;
  if (DatabaseManager* store = DatabaseManager::instance) ui.driverName->text = store->PlayerName;
  AutoText& typed = ui.prizeText->gameObject().AddComponent<AutoText>();
  typed.okButton = ui.prizeOk;

  // Main panel
  On(ui.play, [&menu] { menu.Play(); });
  On(ui.careerLevels, [&script] { script.PlayLevelSelection(); });
  On(ui.store, [&script] { script.OpenStore(); });
  On(ui.settings, [&menu] { menu.OpenSettings(); });
  On(ui.dailyPrize, [&calendar] { calendar.Open(); });
  On(ui.rate, [&script] { script.RateUs(); });
  On(ui.moreGames, [&script] { script.MoreApps(); });
  On(ui.privacy, [&menu] { menu.OpenPrivacy(); });
  On(ui.quit, [&menu] { menu.Quit(); });

  // Mode panel and its lists
  On(ui.freeMode, [&menu] { menu.SelectMode(0); });
  On(ui.careerMode, [&menu] { menu.SelectMode(1); });
  On(ui.missionMode, [&modes] { modes.MissionModeClicked(); });
  On(ui.drivingTestMode, [&modes] { modes.DrivingLicenseModeClicked(); });
  using Handler = LevelSelectionHandler;
  On(ui.careerUnlock, [&purchase, &modes] {
    purchase.Ask("the career mode", Handler::kCareerPrice, [&modes] { modes.UnlockCareerMode(); });
  });
  On(ui.missionUnlock, [&purchase, &modes] {
    purchase.Ask("the missions", Handler::kMissionPrice, [&modes] { modes.UnlockMissionMode(); });
  });
  On(ui.drivingTestUnlock, [&purchase, &modes] {
    purchase.Ask("the driving tests", Handler::kDrivingTestPrice, [&modes] { modes.UnlockDrivingtestMode(); });
  });
  On(ui.modeBack, [&menu] { menu.BackFromModeSelection(); });
  for (size_t i = 0; i < ui.missionButtons.size(); ++i)
    On(ui.missionButtons[i], [&modes, i] { modes.MissionsPlayLevel(static_cast<int>(i) + 1); });
  for (size_t i = 0; i < ui.testButtons.size(); ++i)
    On(ui.testButtons[i], [&modes, i] { modes.DrivingTestPlayLevel(static_cast<int>(i) + 1); });
  On(ui.missionRight, [&modes] { modes.MissionMoveRight(); });
  On(ui.missionLeft, [&modes] { modes.MissionMoveLeft(); });
  On(ui.missionsBack, [&modes] { modes.BackToModes(); });
  On(ui.testsBack, [&modes] { modes.BackToModes(); });

  // The vehicle panel's stand-in: on with the taxi on show, to the day town.
  On(ui.vehicleContinue, [&engine] { LoadLevelWithLoadingScreen(engine, scenes::GamePlay, scenes::LoadScreen); });
  GameObject* vehiclePanel = ui.vehiclePanel.get();
  GameObject* modePanel = ui.modePanel.get();
  On(ui.vehicleBack, [vehiclePanel, modePanel] {
    vehiclePanel->SetActive(false);
    modePanel->SetActive(true);
  });

  for (size_t i = 0; i < ui.levelButtons.size(); ++i)
    On(ui.levelButtons[i], [&levels, i] { levels.SelectLevel(static_cast<int>(i)); });
  On(ui.levelBack, [&script] { script.BacktoMM(); });

  // Dialogs
  On(ui.quitYes, [&menu] { menu.QuitYes(); });
  On(ui.quitNo, [&menu] { menu.QuitNo(); });
  On(ui.privacyLink, [&menu] { menu.PrivacyPolicyLink(); });
  On(ui.privacyDecline, [&menu] { menu.DeclinePolicy(); });
  On(ui.privacyClose, [&menu] { menu.ClosePrivacy(); });
  On(ui.settingsClose, [&menu] { menu.CloseSettings(); });
  GameObject& sound = *ui.soundSwitch;
  GameObject& music = *ui.musicSwitch;
  On(ui.soundOffLook, [&script, &sound] { script.SoundOn(sound); });
  On(ui.soundOnLook, [&script, &sound] { script.SoundOff(sound); });
  On(ui.musicOffLook, [&script, &music] { script.MusicOn(music); });
  On(ui.musicOnLook, [&script, &music] { script.MusicOff(music); });
  GameObject* storePanel = ui.storePanel.get();
  // The vehicle screen's store closes back onto the vehicle screen.
  On(ui.storeBack, [&script, storePanel, vehiclePanel] {
    if (vehiclePanel->activeSelf())
      storePanel->SetActive(false);
    else
      script.BacktoMM();
  });
  On(ui.headerStore, [&script] { script.OpenStore(); });
  On(ui.vehicleStore, [storePanel] { storePanel->SetActive(true); });
  WatchVideoStore& tiers = *ui.tiers;
  for (size_t i = 0; i < ui.tierWatch.size(); ++i) {
    const int tier = WatchVideoStore::kTiers[i].videos;
    On(ui.tierWatch[i], [&tiers, tier] {
      tiers.WatchVideoAd(tier);
      tiers.ShowRewardedAd();
    });
  }
  AchievementsManager& achievements = *ui.achievementsManager;
  for (size_t i = 0; i < ui.claimButtons.size(); ++i)
    On(ui.claimButtons[i], [&achievements, i] { achievements.ClaimAchievement(static_cast<int>(i)); });
  GameObject* achievementsPanel = ui.achievementsPanel.get();
  On(ui.achievements, [achievementsPanel] { achievementsPanel->SetActive(true); });
  On(ui.achievementsBack, [achievementsPanel] { achievementsPanel->SetActive(false); });
  ui.mainPanel->AddComponent<AchievementsBadge>().panel = &achievements;
  On(ui.watchVideoBack, [&script] { script.BacktoMM(); });
  GameObject* prizeBox = ui.prizeBox.get();
  On(ui.prizeOk, [prizeBox] { prizeBox->SetActive(false); });

  // Where the focus opens on each screen: its main action.
  Focus(ui.mainPanel, {ui.play});
  Focus(ui.modeSelectionPannel, {ui.freeMode});
  std::vector<Ref<Selectable>> missions = Selectables(ui.missionButtons);
  missions.push_back(ui.missionsBack);
  Focus(ui.missionSelectionPannel, missions);
  std::vector<Ref<Selectable>> tests = Selectables(ui.testButtons);
  tests.push_back(ui.testsBack);
  Focus(ui.drivingTestPannel, tests);
  Focus(ui.vehiclePanel, {ui.vehicleContinue});
  std::vector<Ref<Selectable>> numbered = Selectables(ui.levelButtons);
  numbered.push_back(ui.levelBack);
  Focus(ui.levelPage, numbered);
  Focus(ui.quitPanel, {ui.quitNo});
  Focus(ui.purchaseDialog, {ui.purchaseBuy});
  Focus(ui.privacyPanel, {ui.privacyClose});
  Focus(ui.settingsPanel, {ui.settingsClose});
  std::vector<Ref<Selectable>> offers(ui.storeScreen.watch.begin(), ui.storeScreen.watch.end());
  offers.push_back(ui.storeBack);
  Focus(ui.storePanel, offers);
  std::vector<Ref<Selectable>> tierButtons(ui.tierWatch.begin(), ui.tierWatch.end());
  tierButtons.push_back(ui.watchVideoBack);
  Focus(ui.watchVideoPanel, tierButtons);
  std::vector<Ref<Selectable>> claims(ui.claimButtons.begin(), ui.claimButtons.end());
  claims.push_back(ui.achievementsBack);
  Focus(ui.achievementsPanel, claims);
  Focus(ui.prizeBox, {ui.prizeOk});
  Focus(calendar.window, {calendar.claimButton, calendar.closeButton});

  // Esc and pad B press the front screen's back button, topmost first.
  back.panels = {{ui.quitPanel, ui.quitNo},
                 {ui.purchaseDialog, ui.purchaseCancel},
                 {ui.prizeBox, ui.prizeOk},
                 {calendar.window, calendar.closeButton},
                 {ui.privacyPanel, ui.privacyClose},
                 {ui.settingsPanel, ui.settingsClose},
                 {ui.watchVideoPanel, ui.watchVideoBack},
                 {ui.storePanel, ui.storeBack},
                 {ui.achievementsPanel, ui.achievementsBack},
                 {ui.missionSelectionPannel, ui.missionsBack},
                 {ui.drivingTestPannel, ui.testsBack},
                 {ui.levelPage, ui.levelBack},
                 {ui.vehiclePanel, ui.vehicleBack},
                 {ui.modePanel, ui.modeBack}};
  back.otherwise = [&script] { script.BacktoMM(); };
}

}  // namespace ks
