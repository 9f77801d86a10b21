// The menu's panels: header, main panel, mode panel with its lists, vehicle panel and the
// "Career levels" page.
#include <string>

#include "content/hud/hud_kit.h"
#include "content/scenes/menu_ui.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/progress/game_constants.h"

namespace ks::menu_ui_parts {

namespace {

using namespace hud;

constexpr Vec4 kPanelGlass{0.06f, 0.07f, 0.11f, 0.86f};

// A locked entry or level keeps its face solid, only darker, so the showroom does not show
// through it.
Button& Lockable(Button& b) {
  b.colors.disabledColor = {0.42f, 0.44f, 0.5f, 1.0f};
  return b;
}

// A counter chip in the header: the number first (child 0), then its icon.
GameObject& Counter(Kit& kit, GameObject& header, const char* name, Vec2 position, const Sprite& icon, Vec4 tint,
                    Text** label) {
  GameObject& chip = kit.Box(header, name, {{1.0f, 0.5f}, position, {300.0f, 76.0f}});
  kit.Paint(chip, kit.Rounded(38), kGlass);
  *label = &kit.LabelAt(chip, "Value", {{0.0f, 0.5f}, {90.0f, 0.0f}, {196.0f, 70.0f}, {0.0f, 0.5f}}, "0", 40.0f, kWhite,
                        TextAnchor::MiddleLeft);
  (*label)->gameObject().transform().SetSiblingIndex(0);
  kit.IconAt(chip, "Icon", {{0.0f, 0.5f}, {44.0f, 0.0f}, {56.0f, 56.0f}}, icon, tint);
  return chip;
}

void BuildHeader(Kit& kit, GameObject& canvas, MenuUi& ui) {
  GameObject& header = kit.Box(canvas, "headerPannel", {{0.5f, 1.0f}, {0.0f, -70.0f}, {1840.0f, 110.0f}});
  ui.headerPannel = &header;
  Text* coins = nullptr;
  Text* xp = nullptr;
  ui.coinsObject = &Counter(kit, header, "Coins", {-190.0f, 0.0f}, kit.Icon(UiIcon::Coin), kAmber, &coins);
  ui.xpObject = &Counter(kit, header, "XP", {-520.0f, 0.0f}, kit.Icon(UiIcon::Star), {0.55f, 0.8f, 1.0f, 1.0f}, &xp);
  ui.coinsLabel = coins;
  // More coins: the store, from the header.
  ui.headerStore = &kit.TextButton(header, "Store", {{1.0f, 0.5f}, {-72.0f, 0.0f}, {60.0f, 60.0f}}, "+", kGreen);

  // The driver card: who is driving and their experience, counting up as the menu opens.
  GameObject& card = kit.Box(header, "DriverCard", {{0.0f, 0.5f}, {230.0f, 0.0f}, {460.0f, 104.0f}});
  kit.Paint(card, kit.Rounded(30), kGlass);
  ui.driverCard = &card;
  GameObject& avatar = kit.Box(card, "Avatar", {{0.0f, 0.5f}, {56.0f, 0.0f}, {80.0f, 80.0f}});
  kit.Paint(avatar, kit.Disc(), kAmber);
  kit.IconAt(avatar, "Cap", {{0.5f, 0.5f}, {0.0f, 0.0f}, {50.0f, 50.0f}}, kit.Icon(UiIcon::Star), kInk);
  ui.driverName = &kit.LabelAt(card, "Name", {{0.0f, 0.5f}, {120.0f, 20.0f}, {320.0f, 44.0f}, {0.0f, 0.5f}}, "Player",
                               34.0f, kWhite, TextAnchor::MiddleLeft);
  kit.LabelAt(card, "XPCaption", {{0.0f, 0.5f}, {120.0f, -22.0f}, {80.0f, 40.0f}, {0.0f, 0.5f}}, "XP", 28.0f, kMuted,
              TextAnchor::MiddleLeft);
  ui.driverXp = &kit.LabelAt(card, "XPCount", {{0.0f, 0.5f}, {175.0f, -22.0f}, {260.0f, 40.0f}, {0.0f, 0.5f}}, "0",
                             28.0f, {0.55f, 0.8f, 1.0f, 1.0f}, TextAnchor::MiddleLeft);
}

void BuildMainPanel(Kit& kit, GameObject& canvas, MenuUi& ui) {
  GameObject& panel = kit.Stretched(canvas, "MainPanel");
  ui.mainPanel = &panel;
  kit.LabelAt(panel, "Title", {{0.0f, 1.0f}, {420.0f, -210.0f}, {760.0f, 130.0f}}, "Kerbside", 120.0f, kAmber);
  kit.LabelAt(panel, "Tagline", {{0.0f, 1.0f}, {420.0f, -290.0f}, {760.0f, 50.0f}},
              "Taxi driving in a city that never sleeps", 30.0f, kMuted);

  const float x = 420.0f;
  ui.play = &kit.TextButton(panel, "Play", {{0.0f, 0.5f}, {x, 150.0f}, {600.0f, 130.0f}}, "Play", kGreen,
                            kit.Icon(UiIcon::Play));
  ui.careerLevels = &Lockable(kit.TextButton(panel, "CareerLevels", {{0.0f, 0.5f}, {x, 15.0f}, {600.0f, 100.0f}},
                                             "Career levels", kBlue, kit.Icon(UiIcon::MapPin)));
  ui.store = &kit.TextButton(panel, "Store", {{0.0f, 0.5f}, {x, -100.0f}, {600.0f, 100.0f}}, "Store", kViolet,
                             kit.Icon(UiIcon::Coin));
  ui.settings = &kit.TextButton(panel, "Settings", {{0.0f, 0.5f}, {x, -215.0f}, {600.0f, 100.0f}}, "Settings", kGrey,
                                kit.Icon(UiIcon::Spanner));
  ui.dailyPrize = &kit.TextButton(panel, "DailyPrize", {{0.0f, 0.5f}, {x - 155.0f, -330.0f}, {290.0f, 100.0f}},
                                  "Daily prize", {0.85f, 0.5f, 0.1f, 1.0f});
  ui.achievements = &kit.TextButton(panel, "Achievements", {{0.0f, 0.5f}, {x + 155.0f, -330.0f}, {290.0f, 100.0f}},
                                    "Achievements", kBlue);
  GameObject& badge = kit.Box(ui.achievements->gameObject(), "Badge", {{1.0f, 1.0f}, {-6.0f, -6.0f}, {50.0f, 50.0f}});
  kit.Paint(badge, kit.Disc(), kRed).raycastTarget = false;
  kit.Label(badge, "Mark", "!", 36.0f, kWhite);
  badge.SetActive(false);
  ui.achievementsBadge = &badge;

  const char* names[] = {"Rate", "MoreGames", "Privacy", "Quit"};
  const char* texts[] = {"Rate", "More games", "Privacy", "Quit"};
  Ref<Button>* slots[] = {&ui.rate, &ui.moreGames, &ui.privacy, &ui.quit};
  for (int i = 0; i < 4; ++i) {
    const Vec4 colour = i == 3 ? kRed : kCardRaised;
    *slots[i] = &kit.TextButton(panel, names[i], {{0.0f, 0.0f}, {265.0f + 310.0f * i, 80.0f}, {290.0f, 84.0f}},
                                texts[i], colour);
  }
}

// A mode tile: the entry's own button; its buy button (hidden once bought) sits on its lower part.
Button& ModeTile(Kit& kit, GameObject& parent, const char* name, float x, const std::string& title,
                 const std::string& about, Vec4 colour, int price, Ref<Button>* buy) {
  Button& tile = Lockable(kit.TextButton(parent, name, {{0.5f, 0.5f}, {x, 20.0f}, {390.0f, 500.0f}}, "", colour));
  GameObject& o = tile.gameObject();
  kit.LabelAt(o, "Name", {{0.5f, 1.0f}, {0.0f, -80.0f}, {360.0f, 80.0f}}, title, 46.0f, kWhite);
  kit.LabelAt(o, "About", {{0.5f, 0.5f}, {0.0f, 20.0f}, {340.0f, 180.0f}}, about, 28.0f, kWhite);
  if (buy) {
    Button& b = kit.TextButton(o, "Buy", {{0.5f, 0.0f}, {0.0f, 70.0f}, {320.0f, 96.0f}}, "Buy " + std::to_string(price),
                               kAmber, kit.Icon(UiIcon::Coin));
    *buy = &b;
  }
  return tile;
}

void BuildModePanel(Kit& kit, GameObject& canvas, MenuUi& ui) {
  GameObject& panel = kit.Stretched(canvas, "ModePanel");
  kit.Paint(panel, {}, {0.02f, 0.03f, 0.06f, 0.45f});
  panel.SetActive(false);
  ui.modePanel = &panel;

  GameObject& modes = kit.Stretched(panel, "modeSelectionPannel");
  ui.modeSelectionPannel = &modes;
  kit.LabelAt(modes, "Title", {{0.5f, 1.0f}, {0.0f, -200.0f}, {1200.0f, 100.0f}}, "Choose a mode", 72.0f, kWhite);
  ui.freeMode = &ModeTile(kit, modes, "FreeMode", -630.0f, "Free ride",
                          "Drive the town at your own pace and pick up anyone who waves.", kGreen, 0, nullptr);
  ui.careerMode = &ModeTile(kit, modes, "CareerMode", -210.0f, "Career",
                            "Fares, fines and experience: build your name as a cabbie.", kBlue, 500, &ui.careerUnlock);
  ui.missionMode = &ModeTile(kit, modes, "MissionMode", 210.0f, "Missions", "Five timed jobs, from one fare to four.",
                             kViolet, 1000, &ui.missionUnlock);
  ui.drivingTestMode = &ModeTile(kit, modes, "DrivingTestMode", 630.0f, "Driving tests",
                                 "Beginner, advance and pro licence: drive without a scratch.",
                                 {0.8f, 0.45f, 0.12f, 1.0f}, 100, &ui.drivingTestUnlock);
  ui.modeBack = &kit.TextButton(modes, "Back", {{0.0f, 0.0f}, {200.0f, 80.0f}, {280.0f, 90.0f}}, "Back", kGrey);

  // Missions: a strip of five under a mask, with arrows.
  GameObject& missions = kit.Stretched(panel, "missionSelectionPannel");
  missions.SetActive(false);
  ui.missionSelectionPannel = &missions;
  kit.LabelAt(missions, "Title", {{0.5f, 1.0f}, {0.0f, -200.0f}, {1200.0f, 100.0f}}, "Missions", 72.0f, kWhite);
  GameObject& view = kit.Box(missions, "MissionView", {{0.5f, 0.5f}, {0.0f, 0.0f}, {1260.0f, 440.0f}});
  view.AddComponent<RectMask>();
  GameObject& strip = kit.Box(view, "missionPannel", {{0.0f, 0.5f}, {0.0f, 0.0f}, {2110.0f, 440.0f}, {0.0f, 0.5f}});
  ui.missionPannel = &strip;
  for (int m = 0; m < static_cast<int>(GameConstants::missionsObjective.size()); ++m) {
    const std::string name = "Mission" + std::to_string(m + 1);
    Button& b = Lockable(
        kit.TextButton(strip, name, {{0.0f, 0.5f}, {210.0f + 420.0f * m, 0.0f}, {390.0f, 420.0f}}, "", kViolet));
    kit.LabelAt(b.gameObject(), "Name", {{0.5f, 1.0f}, {0.0f, -60.0f}, {360.0f, 70.0f}},
                "Mission " + std::to_string(m + 1), 44.0f, kWhite);
    kit.LabelAt(b.gameObject(), "Objective", {{0.5f, 0.5f}, {0.0f, 0.0f}, {340.0f, 200.0f}},
                std::string(GameConstants::missionsObjective[static_cast<size_t>(m)]), 28.0f, kWhite);
    const int seconds = static_cast<int>(GameConstants::missionsTime[static_cast<size_t>(m)]);
    kit.LabelAt(b.gameObject(), "Time", {{0.5f, 0.0f}, {0.0f, 50.0f}, {340.0f, 50.0f}},
                std::to_string(seconds / 60) + ":" + (seconds % 60 < 10 ? "0" : "") + std::to_string(seconds % 60),
                34.0f, kAmber);
    ui.missionButtons.push_back(&b);
  }
  ui.missionLeft = &kit.RoundButton(missions, "MissionLeft", {{0.5f, 0.5f}, {-720.0f, 0.0f}, {110.0f, 110.0f}},
                                    kit.Arrow(UiArrow::Left), kCardRaised);
  ui.missionRight = &kit.RoundButton(missions, "MissionRight", {{0.5f, 0.5f}, {720.0f, 0.0f}, {110.0f, 110.0f}},
                                     kit.Arrow(UiArrow::Right), kCardRaised);
  ui.missionLeft->interactable = false;
  ui.missionsBack = &kit.TextButton(missions, "Back", {{0.0f, 0.0f}, {200.0f, 80.0f}, {280.0f, 90.0f}}, "Back", kGrey);

  // Driving tests: the buttons are the children of the panel's first child.
  GameObject& tests = kit.Stretched(panel, "drivingTestPannel");
  tests.SetActive(false);
  ui.drivingTestPannel = &tests;
  GameObject& row = kit.Box(tests, "Tests", {{0.5f, 0.5f}, {0.0f, 0.0f}, {1300.0f, 440.0f}});
  const char* licences[] = {"Beginner licence", "Advance licence", "Pro licence"};
  for (int t = 0; t < 3; ++t) {
    Button& b = Lockable(kit.TextButton(row, "Test" + std::to_string(t + 1),
                                        {{0.5f, 0.5f}, {-430.0f + 430.0f * t, 0.0f}, {400.0f, 420.0f}}, "",
                                        {0.8f, 0.45f, 0.12f, 1.0f}));
    kit.LabelAt(b.gameObject(), "Name", {{0.5f, 1.0f}, {0.0f, -60.0f}, {370.0f, 70.0f}}, licences[t], 42.0f, kWhite);
    kit.LabelAt(b.gameObject(), "Objective", {{0.5f, 0.5f}, {0.0f, -20.0f}, {350.0f, 220.0f}},
                std::string(GameConstants::drivingtestObjective[static_cast<size_t>(t)]), 28.0f, kWhite);
    ui.testButtons.push_back(&b);
  }
  kit.LabelAt(tests, "Title", {{0.5f, 1.0f}, {0.0f, -200.0f}, {1200.0f, 100.0f}}, "Driving tests", 72.0f, kWhite);
  ui.testsBack = &kit.TextButton(tests, "Back", {{0.0f, 0.0f}, {200.0f, 80.0f}, {280.0f, 90.0f}}, "Back", kGrey);
}

void BuildVehiclePanel(Kit& kit, GameObject& canvas, MenuUi& ui, const std::string& vehicleName) {
  GameObject& panel = kit.Stretched(canvas, "VehicleSelectionPanel");
  panel.SetActive(false);
  ui.vehiclePanel = &panel;
  GameObject& card = kit.Box(panel, "Card", {{0.0f, 0.5f}, {420.0f, -40.0f}, {640.0f, 560.0f}});
  kit.Paint(card, kit.Rounded(32), kPanelGlass);
  kit.LabelAt(card, "Title", {{0.5f, 1.0f}, {0.0f, -70.0f}, {600.0f, 80.0f}}, "Your taxi", 56.0f, kWhite);
  ui.vehicleName =
      &kit.LabelAt(card, "Name", {{0.5f, 0.5f}, {0.0f, 70.0f}, {600.0f, 70.0f}}, vehicleName, 48.0f, kAmber);
  kit.LabelAt(card, "Note", {{0.5f, 0.5f}, {0.0f, -30.0f}, {560.0f, 110.0f}},
              "The taxi rank opens soon; until then you drive this one through the town by day.", 28.0f, kMuted);
  ui.vehicleContinue = &kit.TextButton(card, "Continue", {{0.5f, 0.0f}, {0.0f, 190.0f}, {520.0f, 110.0f}}, "Drive",
                                       kGreen, kit.Icon(UiIcon::Play));
  ui.vehicleBack = &kit.TextButton(card, "Back", {{0.5f, 0.0f}, {-135.0f, 70.0f}, {250.0f, 90.0f}}, "Back", kGrey);
  ui.vehicleStore = &kit.TextButton(card, "Store", {{0.5f, 0.0f}, {135.0f, 70.0f}, {250.0f, 90.0f}}, "Store", kViolet);
}

void BuildLevelPage(Kit& kit, GameObject& canvas, MenuUi& ui) {
  GameObject& page = kit.Stretched(canvas, "LevelSelection");
  kit.Paint(page, {}, {0.02f, 0.03f, 0.06f, 0.55f});
  page.SetActive(false);
  ui.levelPage = &page;
  kit.LabelAt(page, "Title", {{0.5f, 1.0f}, {0.0f, -200.0f}, {1200.0f, 100.0f}}, "Career levels", 72.0f, kWhite);
  for (int i = 0; i < 15; ++i) {
    const float x = -560.0f + 280.0f * static_cast<float>(i % 5);
    const float y = 190.0f - 190.0f * static_cast<float>(i / 5);
    Button& b = Lockable(kit.TextButton(page, "Level" + std::to_string(i + 1),
                                        {{0.5f, 0.5f}, {x, y - 40.0f}, {240.0f, 160.0f}}, "", kBlue));
    // The lock badge is the button's first child.
    GameObject& lock = kit.Box(b.gameObject(), "Lock", {{0.5f, 0.0f}, {0.0f, 26.0f}, {200.0f, 40.0f}});
    kit.Paint(lock, kit.Rounded(16), {0.1f, 0.12f, 0.18f, 0.85f}).raycastTarget = false;
    kit.Label(lock, "Text", "Locked", 26.0f, kMuted);
    lock.transform().SetSiblingIndex(0);
    kit.LabelAt(b.gameObject(), "Number", {{0.5f, 0.5f}, {0.0f, 16.0f}, {220.0f, 90.0f}}, std::to_string(i + 1), 64.0f,
                kWhite);
    ui.levelButtons.push_back(&b);
  }
  ui.levelBack = &kit.TextButton(page, "Back", {{0.0f, 0.0f}, {200.0f, 80.0f}, {280.0f, 90.0f}}, "Back", kGrey);
  GameObject& loading = kit.Stretched(page, "Loading");
  kit.Paint(loading, {}, {0.02f, 0.03f, 0.06f, 0.9f});
  kit.Label(loading, "Text", "Loading…", 64.0f, kWhite);
  loading.SetActive(false);
  ui.loadingPanel = &loading;
}

}  // namespace

void BuildPanels(Engine& engine, MenuUi& ui, const std::string& vehicleName) {
  Kit kit(engine);
  GameObject& canvas = *ui.canvasObject;
  BuildMainPanel(kit, canvas, ui);
  BuildModePanel(kit, canvas, ui);
  BuildVehiclePanel(kit, canvas, ui, vehicleName);
  BuildLevelPage(kit, canvas, ui);
  BuildHeader(kit, canvas, ui);  // last: drawn over the panels
}

}  // namespace ks::menu_ui_parts
