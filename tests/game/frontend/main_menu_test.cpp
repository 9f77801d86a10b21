// The two menu controllers and the mode panel on a small stand-in of the menu.
#include <gtest/gtest.h>

#include <climits>

#include "engine/platform/application.h"
#include "game/frontend/daily_prize.h"
#include "game/progress/game_constants.h"
#include "game/progress/keys.h"
#include "menu_fixture.h"

namespace ks {
namespace {

using test::MenuFixture;

TEST(MainMenu, BackWalksFromTheWatchVideosPanelToTheModePanelTheMainPanelAndTheExitDialog) {
  MenuFixture m;
  m.menu->Play();
  m.handler->UnlockCareerMode();  // no coins: the watch-videos panel
  ASSERT_EQ(m.Front(), "WatchVideoStore");
  EXPECT_TRUE(m.e.log().Contains("Sorry Insufficient Coins"));
  const char* fronts[] = {"ModePanel", "MainPanel", "exitPannel"};
  for (const char* expected : fronts) {
    m.script->BacktoMM();
    EXPECT_EQ(m.Front(), expected);
  }
  m.script->OnExit(false);
  EXPECT_EQ(m.Front(), "MainPanel");
  EXPECT_FALSE(m.e.quitRequested());
  m.script->BacktoMM();
  m.script->OnExit(true);
  EXPECT_TRUE(m.e.quitRequested());
}

TEST(MainMenu, TheMainPanelIsInFrontExactlyWhileItShows) {
  MenuFixture m;
  EXPECT_TRUE(m.script->isMM);
  m.menu->Play();
  EXPECT_FALSE(m.script->isMM);
  m.menu->BackFromModeSelection();
  EXPECT_TRUE(m.script->isMM);
  // So the first back on the main panel asks to quit instead of doing nothing.
  m.script->BacktoMM();
  EXPECT_EQ(m.Front(), "exitPannel");
  EXPECT_FALSE(m.e.log().Contains("!isMM========"));
}

TEST(MainMenu, ModePurchasesNeedThePriceAndAreStoredOnce) {
  struct Case {
    int coins;
    bool bought;
    int left;
  };
  for (const Case c : {Case{500, true, 0}, Case{499, false, 499}}) {
    MenuFixture m(c.coins);
    m.menu->Play();
    ASSERT_FALSE(m.careerEntry->interactable);
    ASSERT_TRUE(m.careerBuy->gameObject().activeSelf());
    m.handler->UnlockCareerMode();
    EXPECT_EQ(m.Coins(), c.left) << c.coins;
    EXPECT_EQ(m.prefs.GetInt(keys::Coins), c.left);
    EXPECT_EQ(m.prefs.GetInt(keys::UnlockedCareerMode), c.bought ? 1 : 0);
    EXPECT_EQ(m.careerEntry->interactable, c.bought);
    EXPECT_EQ(m.careerBuy->gameObject().activeSelf(), !c.bought);
    EXPECT_EQ(m.videos->activeSelf(), !c.bought);
    EXPECT_EQ(m.e.log().Contains("Sorry Insufficient Coins"), !c.bought);
    // The header shows the balance after the purchase.
    EXPECT_EQ(m.menu->coinsText->text, std::to_string(c.left));
  }
}

TEST(MainMenu, LevelListsOpenTheStoredNumberOfLevels) {
  struct Case {
    int stored;  // -1: never written
    int missions, tests;
  };
  for (const Case c : {Case{-1, 1, 1}, Case{0, 0, 0}, Case{1, 1, 1}, Case{5, 5, 3}, Case{99, 5, 3}}) {
    MenuFixture m;
    if (c.stored >= 0) {
      m.prefs.SetInt(keys::UnlockedMission, c.stored);
      m.prefs.SetInt(keys::UnlockedDrivingTest, c.stored);
    }
    m.menu->Play();
    m.handler->MissionModeClicked();
    EXPECT_TRUE(m.missionList->activeSelf());
    int open = 0;
    for (size_t i = 0; i < m.missions.size(); ++i) {
      open += m.missions[i]->interactable;
      EXPECT_EQ(m.missions[i]->interactable, static_cast<int>(i) < c.missions) << c.stored << " mission " << i;
    }
    EXPECT_EQ(open, c.missions);
    m.handler->BackToModes();
    m.handler->DrivingLicenseModeClicked();
    open = 0;
    for (Button* b : m.tests) open += b->interactable;
    EXPECT_EQ(open, c.tests) << c.stored;
  }
}

TEST(MainMenu, ALevelThatCannotStartKeepsItsButtonDisabledThoughUnlocked) {
  MenuFixture m;
  m.prefs.SetInt(keys::UnlockedMission, 5);
  m.prefs.SetInt(keys::UnlockedDrivingTest, 3);
  m.handler->whyMissionClosed = {"", "", "mission 3 has no passengers", "", ""};
  m.handler->whyTestClosed = {"", "driving test 2 has no checkpoints"};
  m.menu->Play();
  m.handler->MissionModeClicked();
  for (size_t i = 0; i < m.missions.size(); ++i) EXPECT_EQ(m.missions[i]->interactable, i != 2) << "mission " << i + 1;
  m.handler->BackToModes();
  m.handler->DrivingLicenseModeClicked();
  ASSERT_EQ(m.tests.size(), 3u);
  EXPECT_TRUE(m.tests[0]->interactable);
  EXPECT_FALSE(m.tests[1]->interactable);
  EXPECT_TRUE(m.tests[2]->interactable) << "a shorter list leaves the rest to the unlocks";
}

TEST(MainMenu, TheMissionStripScrollsInEighteenStepsOfATenthEachWay) {
  MenuFixture m;
  m.menu->Play();
  m.handler->MissionModeClicked();
  RectTransform& strip = *m.strip->GetComponent<RectTransform>();
  auto steps = [&](float from, float by) {
    std::vector<float> seen;
    float last = strip.anchoredPosition.x;
    for (int frame = 0; frame < 200 && seen.size() < 18; ++frame) {
      m.e.Step(0.05);
      // Every second frame is a tenth of a second: one step each.
      if (frame % 2 == 1) {
        seen.push_back(strip.anchoredPosition.x);
        last = seen.back();
      }
    }
    (void)last;
    ASSERT_EQ(seen.size(), 18u);
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_FLOAT_EQ(seen[i], from + by * static_cast<float>(i)) << i;
  };
  m.handler->MissionMoveRight();
  steps(0.0f, -50.0f);
  m.e.Step(0.05);
  EXPECT_FALSE(m.handler->missionRightButton->interactable);
  EXPECT_TRUE(m.handler->missionLeftBtn->interactable);
  m.handler->MissionMoveLeft();
  steps(-850.0f, 50.0f);
  m.e.Step(0.05);
  EXPECT_TRUE(m.handler->missionRightButton->interactable);
  EXPECT_FALSE(m.handler->missionLeftBtn->interactable);
}

TEST(MainMenu, EveryStartStoresItsModeAndTheDrivesNumberForIt) {
  struct Case {
    const char* what;
    std::function<void(MenuFixture&)> start;
    int mode;         // "Mode" after it (7: left as it was)
    int currentMode;  // GameConstants.currentMode
    const char* log;
  };
  const Case cases[] = {
      {"free", [](MenuFixture& m) { m.menu->SelectMode(0); }, 0, 1, nullptr},
      {"career", [](MenuFixture& m) { m.menu->SelectMode(1); }, 1, 3, nullptr},
      {"mission 3", [](MenuFixture& m) { m.handler->MissionsPlayLevel(3); }, 7, 4, "Mission Mode Load"},
      {"test 2", [](MenuFixture& m) { m.handler->DrivingTestPlayLevel(2); }, 7, 2, "Driving Test Mode Load"},
      {"free entry", [](MenuFixture& m) { m.handler->FreeModeClicked(); }, 7, 1, "FreeModeScene Load"},
      {"career entry", [](MenuFixture& m) { m.handler->CareerModeClicked(); }, 7, 3, "CareerModeScene Load"},
  };
  for (const Case& c : cases) {
    MenuFixture m;
    m.prefs.SetInt(keys::Mode, 7);
    GameConstants::currentMode = 0;
    m.menu->Play();
    c.start(m);
    EXPECT_EQ(m.prefs.GetInt(keys::Mode), c.mode) << c.what;
    EXPECT_EQ(GameConstants::currentMode.get(), c.currentMode) << c.what;
    if (c.log) {
      EXPECT_TRUE(m.e.log().Contains(c.log)) << c.what;
    }
  }
}

TEST(MainMenu, AMissionStoresItsNumberAndStartsTheDriveInTheChosenTown) {
  MenuFixture m;
  m.handler->MissionsPlayLevel(3);
  EXPECT_EQ(m.prefs.GetInt(keys::SelectedMission), 3);
  m.e.RunFrames(3);
  EXPECT_EQ(m.loads, std::vector<std::string>{scenes::CityDay});
}

TEST(MainMenu, TheModeChoiceGoesOnToTheVehicleAndTheUnboundOperationsStillWork) {
  MenuFixture m;
  m.menu->Play();
  m.menu->SelectMode(0);
  EXPECT_EQ(m.Front(), "VehicleSelectionPanel");
  EXPECT_FALSE(m.mode->activeSelf());
  m.menu->BackFromModeSelection();
  EXPECT_EQ(m.Front(), "MainPanel");
  EXPECT_FALSE(m.vehicle->activeSelf());
  m.menu->Play();
  m.menu->OpenBikesPanel();
  EXPECT_EQ(m.Front(), "VehicleSelectionPanel");
  m.script->CarSelection();
  EXPECT_FALSE(m.script->isMM);
  EXPECT_TRUE(m.mode->activeSelf());
  m.script->PlayLevel(4);
  m.e.RunFrames(3);
  EXPECT_EQ(m.loads, std::vector<std::string>{scenes::CityDay});
}

TEST(MainMenu, DailyPrizesPayByTheTable) {
  struct Case {
    int day, coins;
    std::vector<int> vehicles;
  };
  const Case cases[] = {{0, 0, {}},     {1, 1000, {}},  {2, 3000, {}}, {3, 0, {3}}, {4, 5000, {}},
                        {5, 0, {5, 6}}, {6, 10000, {}}, {7, 0, {9}},   {8, 0, {}}};
  for (const Case& c : cases) {
    MenuFixture m(100);
    m.menu->coinsText->text = "as it was";
    m.menu->OnClaimPrizeDailyRewards(c.day);
    EXPECT_EQ(m.Coins(), 100 + c.coins) << c.day;
    for (int v = 0; v < 12; ++v) {
      const bool unlocked = std::find(c.vehicles.begin(), c.vehicles.end(), v) != c.vehicles.end();
      EXPECT_EQ(m.prefs.GetInt(keys::Vehicle(v)), unlocked ? 1 : 0) << c.day << " vehicle " << v;
    }
    // A coin prize shows the new balance; a vehicle prize leaves the label alone.
    EXPECT_EQ(m.menu->coinsText->text, c.coins > 0 ? std::to_string(100 + c.coins) : "as it was") << c.day;
  }
}

TEST(MainMenu, APrizeThatWouldOverflowTheBalanceStopsAtTheLargestOne) {
  MenuFixture m(INT_MAX - 10);
  m.menu->OnClaimPrizeDailyRewards(6);
  EXPECT_EQ(m.Coins(), INT_MAX);
  EXPECT_EQ(m.prefs.GetInt(keys::Coins), INT_MAX);
}

TEST(MainMenu, TheMenuPlaysAtThePlayersVolumeAndItsSwitchesMuteTheirChannel) {
  MenuFixture m;  // the first menu start: "Sound" written once, the volume is "sound" (0 unset)
  EXPECT_FLOAT_EQ(m.prefs.GetFloat(keys::Sound), 1.0f);
  EXPECT_FLOAT_EQ(m.audio.masterVolume(), 0.0f);

  m.prefs.SetFloat(keys::sound, 0.3f);
  m.prefs.SetFloat(keys::Sound, 0.8f);
  m.prefs.SetInt(keys::SoundVal, 0);
  m.e.scenes().LoadScene(scenes::HomeMenu);
  m.e.RunFrames(2);
  EXPECT_FLOAT_EQ(m.audio.masterVolume(), 0.3f);
  EXPECT_FLOAT_EQ(m.prefs.GetFloat(keys::Sound), 0.8f);  // only written when absent
  SoundManager& sounds = *SoundManager::instance;
  EXPECT_TRUE(sounds.soundsAudioSource->muted());
  EXPECT_FALSE(sounds.bgAudioSource->muted());
  m.heard.ClearPlayed();
  sounds.PlayOneShotClip(sounds.buttonClickClip);
  ASSERT_EQ(m.heard.played().size(), 1u);
  EXPECT_FLOAT_EQ(m.heard.played().back().volume, 0.0f);

  GameObject& musicSwitch = m.e.CreateObject("musicPannel");
  m.e.CreateObject("Off", &musicSwitch);
  m.e.CreateObject("On", &musicSwitch);
  m.script->MusicOff(musicSwitch);
  EXPECT_EQ(m.prefs.GetInt(keys::MusicVal), 0);
  EXPECT_TRUE(sounds.bgAudioSource->muted());
  EXPECT_TRUE(musicSwitch.transform().GetChild(0).gameObject().activeSelf());
  EXPECT_FALSE(musicSwitch.transform().GetChild(1).gameObject().activeSelf());
  m.script->SoundOn(musicSwitch);
  EXPECT_FALSE(sounds.soundsAudioSource->muted());
  EXPECT_EQ(m.prefs.GetInt(keys::SoundVal), 1);
}

TEST(MainMenu, DecliningTheConsentStoresNoAndQuits) {
  MenuFixture m;
  m.prefs.SetString(keys::PPAccepted, "Yes");
  m.menu->DeclinePolicy();
  EXPECT_EQ(m.prefs.GetString(keys::PPAccepted), "No");
  EXPECT_TRUE(m.e.quitRequested());
}

}  // namespace
}  // namespace ks
