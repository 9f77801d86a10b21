#pragma once
// A small stand-in of the main menu for the front end's tests: the lasting services, the two
// menu controllers and the mode panel's handler on plain objects, wired as the scene wires them.
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/null_audio_device.h"
#include "engine/scene/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/frontend/level_selection_handler.h"
#include "game/frontend/main_menu.h"
#include "game/frontend/main_menu_script.h"
#include "game/frontend/scene_names.h"
#include "game/progress/database_manager.h"
#include "game/progress/sound_manager.h"
#include "support/game_services.h"

namespace ks::test {

inline LazyClip Clip(const char* name, float seconds = 0.2f) {
  auto c = std::make_shared<AudioClip>();
  c->name = name;
  c->samples.assign(static_cast<size_t>(seconds * 22050), 1000);
  return ClipPtr(c);
}

struct MenuFixture {
  Engine e;
  Preferences& prefs = InstallPrefs(e);
  Audio& audio = InstallAudio(e, /*headless=*/true);
  NullAudioDevice& heard = *audio.recorder();
  GameObject* main = nullptr;
  GameObject* mode = nullptr;
  GameObject* vehicle = nullptr;
  GameObject* quit = nullptr;
  GameObject* videos = nullptr;
  GameObject* levels = nullptr;
  GameObject* missionList = nullptr;
  GameObject* testList = nullptr;
  GameObject* strip = nullptr;
  MainMenu* menu = nullptr;
  MainMenuScript* script = nullptr;
  LevelSelectionHandler* handler = nullptr;
  std::vector<Button*> missions, tests;
  Button* careerEntry = nullptr;
  Button* careerBuy = nullptr;
  std::vector<std::string> loads;  // scenes asked for

  explicit MenuFixture(int coins = 0) {
    prefs.SetInt("Coins", coins);
    for (const char* city : {scenes::CityDay, scenes::CityNight, scenes::LevelList, scenes::GamePlay})
      e.scenes().Register(city, [this, city](Scene&) { loads.push_back(city); });
    e.scenes().Register(scenes::HomeMenu, [this](Scene&) { Build(); });
    e.scenes().LoadScene(scenes::HomeMenu);
    e.RunFrames(2);
  }

  GameObject& Panel(const char* name, GameObject* parent = nullptr, bool shown = false) {
    GameObject& o = e.CreateObject(name, parent);
    o.SetActive(shown);
    return o;
  }
  Button& NewButton(const char* name, GameObject& parent) {
    return e.CreateObject(name, &parent).AddComponent<Button>();
  }

  void Build() {
    GameObject& store = e.CreateObject("DatabaseManager");
    store.AddComponent<DatabaseManager>();
    GameObject& sounds = e.CreateObject("SoundManager");
    SoundManager& sm = sounds.AddComponent<SoundManager>();
    AudioSource& music = e.CreateObject("Music", &sounds).AddComponent<AudioSource>();
    music.clip = Clip("musicLoop", 10.0f);
    music.loop = true;
    sm.bgAudioSource = &music;
    sm.soundsAudioSource = &e.CreateObject("Effects", &sounds).AddComponent<AudioSource>();
    sm.buttonClickClip = Clip("buttonClickClip");

    main = &Panel("MainPanel", nullptr, true);
    mode = &Panel("ModePanel");
    vehicle = &Panel("VehicleSelectionPanel");
    quit = &Panel("exitPannel");
    videos = &Panel("WatchVideoStore");
    levels = &Panel("LevelSelection");
    GameObject& header = Panel("headerPannel", nullptr, true);
    GameObject& coinsChip = Panel("Coins", &header, true);
    e.CreateObject("Value", &coinsChip).AddComponent<Text>();
    GameObject& xpChip = Panel("XP", &header, true);
    e.CreateObject("Value", &xpChip).AddComponent<Text>();

    GameObject& root = e.CreateObject("MainMenu");
    menu = &root.AddComponent<MainMenu>();
    script = &root.AddComponent<MainMenuScript>();
    menu->mainPanel = main;
    menu->modePanel = mode;
    menu->vehicleSelectionPanel = vehicle;
    menu->quitPanel = quit;
    menu->coinsText = coinsChip.transform().GetChild(0).gameObject().GetComponent<Text>();
    script->_MMobject = main;
    script->_LSSobject = levels;
    script->_COINSobject = &coinsChip;
    script->_XPobject = &xpChip;
    script->selectionPannel = mode;
    script->exitPannel = quit;
    script->headerPannel = &header;
    script->watchVideoStore = videos;

    GameObject& modes = Panel("modeSelectionPannel", mode, true);
    missionList = &Panel("missionSelectionPannel", mode);
    testList = &Panel("drivingTestPannel", mode);
    strip = &Panel("missionPannel", missionList, true);
    strip->AddComponent<RectTransform>();
    for (int i = 0; i < 5; ++i) missions.push_back(&NewButton("Mission", *strip));
    GameObject& testRow = Panel("Tests", testList, true);
    for (int i = 0; i < 3; ++i) tests.push_back(&NewButton("Test", testRow));
    handler = &mode->AddComponent<LevelSelectionHandler>();
    handler->modeSelectionPannel = &modes;
    handler->missionSelectionPannel = missionList;
    handler->drivingTestPannel = testList;
    handler->missionPannel = strip;
    handler->missionRightButton = &NewButton("Right", *missionList);
    handler->missionLeftBtn = &NewButton("Left", *missionList);
    careerEntry = &NewButton("CareerMode", modes);
    careerBuy = &NewButton("Buy", careerEntry->gameObject());
    handler->careerMode = careerEntry;
    handler->careerUnlockButton = careerBuy;
    handler->missionMode = &NewButton("MissionMode", modes);
    handler->missionUnlockButton = &NewButton("Buy", handler->missionMode->gameObject());
    handler->drivingTestMode = &NewButton("DrivingTestMode", modes);
    handler->drivingTestUnlockButton = &NewButton("Buy", handler->drivingTestMode->gameObject());
  }

  int Coins() const { return DatabaseManager::instance->GetCoins(); }
  // The panel in front of the screen: a dialog first, then the panels.
  std::string Front() const {
    for (GameObject* o : {quit, videos, levels, vehicle, missionList, testList, mode, main})
      if (o->activeInHierarchy()) return o->name;
    return "";
  }
};

}  // namespace ks::test
