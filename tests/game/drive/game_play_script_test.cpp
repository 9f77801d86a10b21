#include "game/drive/game_play_script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/application.h"
#include "engine/scene/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/drive/client_requirement.h"
#include "game/drive/drive_report.h"
#include "game/drive/player_trigger_handler.h"
#include "game/drive/spawn_handler.h"
#include "game/drive/timer_script.h"
#include "game/drive/traffic_light.h"
#include "game/progress/database_manager.h"
#include "game/progress/game_constants.h"
#include "game/progress/keys.h"
#include "game/rewards/data_gp.h"
#include "packages/analytics/analytics.h"
#include "support/game_services.h"

namespace ks {
namespace {

// Ownership of the sink passes to Analytics, so it records into a vector held by the fixture,
// where the tests can still read the events.
class CapturingSink : public AnalyticsSink {
 public:
  explicit CapturingSink(std::vector<AnalyticsEvent>& out) : out_(out) {}
  void Write(const AnalyticsEvent& event) override { out_.push_back(event); }
  void Flush() override {}

 private:
  std::vector<AnalyticsEvent>& out_;
};

// A drive controller with its screens and labels as plain objects, the progress store, a report
// and analytics that keep what they are told.
class DriveControllerTest : public ::testing::Test {
 protected:
  // Preferences are installed here rather than in Build because Build writes the mode and the
  // coins before it installs anything else.
  DriveControllerTest() { prefs = &test::InstallPrefs(engine); }

  // Call this once, before touching drive or timer, which are null until then. The mode and coins
  // are stored ahead of the services and the controller, so code that reads them on start-up finds
  // the test's values.
  void Build(int mode, int coins = 100) {
    prefs->SetInt(keys::Mode, mode);
    prefs->SetInt(keys::Coins, coins);
    engine.Install(std::make_unique<DriveReport>(engine, [this](const std::string& l) { lines.push_back(l); }));
    engine.Install(std::make_unique<Analytics>(engine, std::make_unique<CapturingSink>(events)));
    // The opener reports success without opening anything; the rating test later reads the
    // requested address from its opened() list.
    engine.Install(std::make_unique<Application>(engine, "test.kerbside",
                                                 AddressOpener([](const std::vector<std::string>&) { return true; })));
    // The scope stays open to the end of Build, so the controller's screens, labels and taxi are
    // assigned while it is still in force.
    Engine::ConstructionScope scope(engine);
    engine.CreateObject("DatabaseManager").AddComponent<DatabaseManager>();
    engine.CreateObject("Data_GP").AddComponent<Data_GP>();
    GameObject& root = engine.CreateObject("GamePlay");
    drive = &root.AddComponent<GamePlayScript>();
    timer = &root.AddComponent<TimerScript>();
    // Screens start inactive, so finding one active later means that the controller showed it.
    drive->levelcompleteScreen = &Hidden("levelcomplete");
    drive->levelfailScreen = &Hidden("levelfail");
    drive->pauseScreen = &Hidden("pause");
    drive->rateScreen = &Hidden("rate");
    drive->FairObject = &Hidden("fare");
    drive->PickPoints = &Hidden("PickPoints");
    drive->Signals = &Hidden("Signals");
    drive->XP = &PopUp("XP");
    drive->Coins = &PopUp("Coins");
    drive->redLightParent = &engine.CreateObject("notices");
    drive->crashedPrefab = Template{"crash", [](GameObject&) {}};
    drive->RideQualityText = &Label("RideQuality");
    drive->EmojiMode = &Label("EmojiMode");
    drive->LevelCompleteCoinsText = &Label("fare");
    drive->DistanceTraveledText = &Label("distance");
    drive->XpText = &Label("xp");
    drive->LevelCompleteTotalCoinsText = &Label("total");
    drive->completeTourText = &Label("thanks");
    drive->DoubleRewardBtn = &engine.CreateObject("double").AddComponent<Button>();
    // A bare object is enough for a taxi here: the failure test only asks whether it has been
    // deactivated.
    taxi = &engine.CreateObject("Taxi");
    SpawnHandler::Selected_Taxi = Ref<GameObject>(taxi);
  }

  GameObject& Hidden(const std::string& name) {
    GameObject& o = engine.CreateObject(name);
    o.SetActive(false);
    return o;
  }
  Text& Label(const std::string& name) { return engine.CreateObject(name).AddComponent<Text>(); }
  // Child order matters: the icon is child 0 and the text is child 1, which is where the XP test
  // looks for the amount.
  GameObject& PopUp(const std::string& name) {
    GameObject& o = engine.CreateObject(name);
    engine.CreateObject("icon", &o);
    engine.CreateObject("label", &o).AddComponent<Text>();
    return o;
  }
  int Coins() const { return DatabaseManager::instance.get()->GetCoins(); }
  // Converts seconds to frames at 60 a second, cutting off any fraction and adding one frame so
  // that a wait does not fall short. For example, 0.5 s runs 30 + 1 = 31 frames.
  void Frames(float seconds) { engine.RunFrames(static_cast<int>(seconds * 60.0f) + 1); }
  // Matches the event key together with its closing quote. A fine's line that carries
  // "reason":"crash" is therefore not counted as a "crash" event. A line adds one at most.
  int Count(const std::string& event) const {
    int n = 0;
    for (const std::string& l : lines) n += l.find("\"event\":\"" + event + "\"") != std::string::npos;
    return n;
  }

  Engine engine;
  Preferences* prefs = nullptr;
  GamePlayScript* drive = nullptr;
  TimerScript* timer = nullptr;
  GameObject* taxi = nullptr;
  std::vector<std::string> lines;
  std::vector<AnalyticsEvent> events;
};

TEST_F(DriveControllerTest, CrashesWithAPassengerWorsenTheRideTwoAtATimeThenStay) {
  // The balance is large enough that nine fines never reach the floor at zero, so the coin check
  // sees each fine in full.
  Build(/*career*/ 1, 1000);
  PlayerTriggerHandler::pickCustomer = true;
  const std::vector<std::string> expected = {"Happy", "Happy", "Scared", "Scared", "Sad",
                                             "Sad",   "Angry", "Angry",  "Angry"};
  for (size_t i = 0; i < expected.size(); ++i) {
    drive->Crashed();
    EXPECT_EQ(drive->RideQualityText->text, expected[i]) << "crash " << i + 1;
    EXPECT_EQ(drive->EmojiMode->text, expected[i]) << "crash " << i + 1;
  }
  // The ninth crash no longer raises the counter, which stays at 8 with the mood at "Angry", yet
  // it is still fined and reported.
  EXPECT_EQ(drive->crashedCount, 8);
  EXPECT_EQ(Coins(), 1000 - 9 * GamePlayScript::kCrashFine);
  EXPECT_EQ(Count("crash"), 9);
}

TEST_F(DriveControllerTest, CrashCostsNothingInFreeModeAndLeavesTheRideAloneWithoutAPassenger) {
  Build(/*free*/ 0, 50);
  PlayerTriggerHandler::pickCustomer = true;
  drive->RideQualityText->text = "unchanged";
  drive->Crashed();
  EXPECT_EQ(Coins(), 50);
  EXPECT_EQ(drive->RideQualityText->text, "unchanged");
  EXPECT_EQ(drive->crashedCount, 0);
  EXPECT_EQ(Count("crash"), 0);

  // Switching the live controller to career mode and clearing the passenger flag separates the two
  // conditions: the fine now applies (50 to 40), while the mood and the crash count still need a
  // passenger.
  drive->NewcurrentMode = NewGameMode::CareerMode;
  PlayerTriggerHandler::pickCustomer = false;
  drive->Crashed();
  EXPECT_EQ(Coins(), 40);
  EXPECT_EQ(drive->RideQualityText->text, "unchanged");
  EXPECT_EQ(drive->crashedCount, 0);
}

TEST_F(DriveControllerTest, ARedLightCostsTwentyOnlyWithAPassengerAboardWhoMindsThem) {
  Build(/*career*/ 1, 100);
  GameObject& junction = engine.CreateObject("Junction");
  TrafficLight& light = junction.AddComponent<TrafficLight>();
  struct Case {
    const char* aboard;  // null: no one
    bool mindsRedLights, wantsCalmRide;
    int fine;
  };
  const Case cases[] = {
      {nullptr, false, false, 0},    {"easy-going", false, false, 0},         {"calm rider", false, true, 0},
      {"stickler", true, false, 20}, {"stickler in a hurry", true, true, 20},
  };
  for (const Case& c : cases) {
    GamePlayScript::clientRequirement = Ref<ClientRequirement>();
    if (c.aboard) {
      auto& wishes = engine.CreateObject(c.aboard).AddComponent<ClientRequirement>();
      wishes.redlightPanelty = c.mindsRedLights;
      wishes.overspeed = c.wantsCalmRide;
      GamePlayScript::clientRequirement = Ref<ClientRequirement>(&wishes);
    }
    const int before = Coins();
    lines.clear();
    TrafficLight::RedLightCrossed().Invoke(light);
    const char* who = c.aboard ? c.aboard : "no one aboard";
    EXPECT_EQ(before - Coins(), c.fine) << who;
    EXPECT_EQ(Count("fine"), c.fine ? 1 : 0) << who;
    if (c.fine) {
      ASSERT_FALSE(lines.empty()) << who;
      EXPECT_NE(lines.back().find("\"reason\":\"red light\""), std::string::npos) << lines.back();
    }
  }
}

TEST_F(DriveControllerTest, FinesNeverTakeTheBalanceBelowZeroAndReportWhatWasTaken) {
  // Five coins are less than one fine, so the crash takes 5 rather than the full amount. The
  // speeding fine then finds nothing left and still reports a line, with 0 coins.
  Build(/*career*/ 1, 5);
  drive->Crashed();
  EXPECT_EQ(Coins(), 0);
  drive->SpeedCheck();
  EXPECT_EQ(Coins(), 0);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_NE(lines[1].find("\"coins\":5"), std::string::npos) << lines[1];
  EXPECT_NE(lines[1].find("\"reason\":\"crash\""), std::string::npos) << lines[1];
  EXPECT_NE(lines.back().find("\"coins\":0"), std::string::npos) << lines.back();
}

TEST_F(DriveControllerTest, TripCountsMakeAchievementsAvailableExactlyAtTenAndFifteen) {
  Build(1);
  // The distance bounds the XP award, as the fare and XP test below shows, so a trip needs a
  // plausible value before LevelComplete is called.
  GamePlayScript::TotalDistanceFromFinalPoint = 300;
  struct Case {
    int before;
    const char* key;
    int expected;
  };
  // Completion raises the drop count before comparing it. Starting from 9 makes trip 10 and sets
  // the flag; starting from 10 makes trip 11 and must leave it at 0, which shows that the match is
  // exact and not "at least".
  const std::vector<Case> cases = {{9, "Achievement0Available", 1},
                                   {10, "Achievement0Available", 0},
                                   {14, "Achievement4Available", 1},
                                   {15, "Achievement4Available", 0}};
  for (const Case& c : cases) {
    // Both flags are cleared for each case, or a 1 set by trip 10 would still be there when trip
    // 11 expects 0.
    prefs->SetInt(keys::AchievementAvailable(0), 0);
    prefs->SetInt(keys::AchievementAvailable(4), 0);
    prefs->SetInt(keys::CustomerDrop, c.before);
    drive->LevelComplete();
    EXPECT_EQ(prefs->GetInt(keys::CustomerDrop), c.before + 1);
    EXPECT_EQ(prefs->GetInt(c.key), c.expected) << "trip " << c.before + 1 << " " << c.key;
  }
}

TEST_F(DriveControllerTest, FiveTripsEarnTheEarningsAchievementAndTwoTripsReportTheNewerCount) {
  Build(1);
  GamePlayScript::TotalDistanceFromFinalPoint = 300;
  for (int trip = 1; trip <= 5; ++trip) {
    drive->LevelComplete();
    // Each trip adds 1000 to the stored earnings, so the flag has to stay 0 up to 4000 and turn to
    // 1 at 5000 on the fifth trip.
    EXPECT_EQ(prefs->GetInt(keys::GameEarnings), 1000 * trip);
    EXPECT_EQ(prefs->GetInt(keys::AchievementAvailable(5)), trip == 5 ? 1 : 0) << "trip " << trip;
  }
  std::vector<int> picks;
  for (const AnalyticsEvent& e : events)
    if (e.kind == AnalyticsEvent::Kind::Named && e.name == "LevelComp")
      picks.push_back(std::get<int>(e.params.at("CustomerPick")));
  // The first event carries 1, not 0, so the analytics event is built after the drop count has
  // been raised.
  EXPECT_EQ(picks, (std::vector<int>{1, 2, 3, 4, 5}));
  int completes = 0;
  for (const AnalyticsEvent& e : events)
    if (e.kind == AnalyticsEvent::Kind::ProgressionComplete) {
      ++completes;
      EXPECT_EQ(e.texts.at(0), "Mode CareerMode");
      EXPECT_EQ(e.texts.at(1), "Environment CityDay");
    }
  EXPECT_EQ(completes, 5);
  EXPECT_EQ(Count("levelComplete"), 5);
}

TEST_F(DriveControllerTest, CompletionPaysTheFareAndXpWithinTheTripDistance) {
  Build(1, 0);
  GamePlayScript::TotalFair = 225;
  GamePlayScript::TotalDistanceFromFinalPoint = 150;
  prefs->SetInt(keys::TotalXP, 40);
  drive->LevelComplete();
  const int xp = std::stoi(drive->XpText->text);
  EXPECT_GE(xp, 100);
  EXPECT_LE(xp, 149);
  EXPECT_EQ(prefs->GetInt(keys::TotalXP), 40 + xp);
  EXPECT_EQ(Coins(), 225);
  EXPECT_EQ(drive->LevelCompleteCoinsText->text, "225");
  EXPECT_EQ(drive->DistanceTraveledText->text, "150");
  EXPECT_NE(
      std::find(GameConstants::completeTour.begin(), GameConstants::completeTour.end(), drive->completeTourText->text),
      GameConstants::completeTour.end())
      << drive->completeTourText->text;
  EXPECT_TRUE(drive->levelcompleteScreen->activeSelf());
  EXPECT_FALSE(drive->FairObject->activeSelf());
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find("\"coins\":225"), std::string::npos) << lines.back();
}

TEST_F(DriveControllerTest, DoubleRewardPaysTwiceTheFareOnceAndDisablesItsButton) {
  Build(1, 0);
  GamePlayScript::TotalFair = 120;
  GamePlayScript::TotalDistanceFromFinalPoint = 300;
  drive->LevelComplete();
  EXPECT_TRUE(drive->DoubleRewardBtn->interactable);
  // The ad type has to be set before the watched callback, which then leads to the double payment.
  // The trip has already paid 120 and the reward adds 240, so the balance is 360 while the label
  // shows the 240 alone.
  Data_GP::AdType = 5;
  Data_GP::RewardedAdWatched();
  EXPECT_FALSE(drive->DoubleRewardBtn->interactable);
  EXPECT_EQ(Coins(), 3 * 120);
  EXPECT_EQ(drive->LevelCompleteTotalCoinsText->text, "240");
}

TEST_F(DriveControllerTest, FallingIntoWaterTwiceShowsOneFailureScreenAndStopsTime) {
  Build(1);
  // Two failure calls in a row must produce one report. The screen comes up after a delay: it is
  // still hidden after 31 frames and visible after 37 more, a little over a second in total.
  drive->LevelFailed("water");
  drive->ShowGameOver("water");
  Frames(0.5f);
  EXPECT_FALSE(drive->levelfailScreen->activeSelf());
  Frames(0.6f);
  EXPECT_TRUE(drive->levelfailScreen->activeSelf());
  EXPECT_EQ(engine.time().timeScale, 0.0f);
  EXPECT_FALSE(taxi->activeSelf());
  EXPECT_EQ(Count("levelFailed"), 1);
}

struct FailCase {
  const char* cause;
  const char* says;
};

class FailCauses : public DriveControllerTest, public ::testing::WithParamInterface<FailCase> {};

// The card keeps its title and text; beneath them it says why, from the first cause reported.
TEST_P(FailCauses, TheFailedCardSaysWhyBeneathItsText) {
  Build(1);
  drive->levelFailCause = &Label("cause");
  drive->LevelFailed(GetParam().cause);
  drive->LevelFailed("water");  // a later cause does not replace the first
  Frames(1.1f);
  ASSERT_TRUE(drive->levelfailScreen->activeSelf());
  EXPECT_EQ(drive->levelFailCause->text, GetParam().says);
}

INSTANTIATE_TEST_SUITE_P(Table, FailCauses,
                         ::testing::Values(FailCase{"water", "You drove into the river"},
                                           FailCase{"hurdle", "Road works ahead \u2014 drive around them"},
                                           FailCase{"time", "Time's up"},
                                           FailCase{"collision", "A driving test allows no collisions"},
                                           FailCase{"outside", "You left the town"}, FailCase{"failed", ""}));

TEST_F(DriveControllerTest, FreeModeKeepsPickPointsHiddenUntilTheFirstDelivery) {
  Build(/*free*/ 0);
  Frames(2.1f);
  EXPECT_TRUE(drive->Signals->activeSelf());
  EXPECT_FALSE(drive->PickPoints->activeSelf());
  // Starting the routine directly stands for a finished delivery, with no ride to simulate.
  drive->StartRoutine(drive->CustomerReachedRoutine());
  Frames(0.1f);
  EXPECT_TRUE(drive->PickPoints->activeSelf());
}

TEST_F(DriveControllerTest, XpDeductionNeedsEnoughXpButAlwaysFlashesThePopUp) {
  Build(1, 0);
  Text* label = drive->XP->transform().GetChild(1).gameObject().GetComponent<Text>();
  // With 30 XP a deduction of 50 is refused: the total and the label stay as they were and nothing
  // is reported. The pop-up is still hidden at once and shown again within 0.6 s. With 80 XP the
  // same call leaves 30, and the single "xp" report belongs to it.
  prefs->SetInt(keys::TotalXP, 30);
  label->text = "before";
  drive->MinusXP(50);
  EXPECT_EQ(prefs->GetInt(keys::TotalXP), 30);
  EXPECT_EQ(label->text, "before");
  EXPECT_FALSE(drive->XP->activeSelf());
  Frames(0.6f);
  EXPECT_TRUE(drive->XP->activeSelf());

  prefs->SetInt(keys::TotalXP, 80);
  drive->MinusXP(50);
  EXPECT_EQ(prefs->GetInt(keys::TotalXP), 30);
  EXPECT_EQ(label->text, "-50");
  EXPECT_EQ(Count("xp"), 1);
}

TEST_F(DriveControllerTest, PauseAlmostStopsTimeAndResumeRestoresIt) {
  Build(1);
  drive->Pause();
  EXPECT_TRUE(drive->pauseScreen->activeSelf());
  // The paused scale is a constant of the controller rather than zero, unlike the failure screen,
  // which sets the scale to exactly 0.
  EXPECT_FLOAT_EQ(engine.time().timeScale, GamePlayScript::kPausedTimeScale);
  drive->Resume();
  EXPECT_FALSE(drive->pauseScreen->activeSelf());
  EXPECT_EQ(engine.time().timeScale, 1.0f);
}

TEST_F(DriveControllerTest, RateOpensTheStorePageAndClosesTheScreen) {
  Build(1);
  drive->ShowRateScreen();
  EXPECT_TRUE(drive->rateScreen->activeSelf());
  drive->Rate();
  EXPECT_FALSE(drive->rateScreen->activeSelf());
  ASSERT_EQ(engine.Get<Application>()->opener().opened().size(), 1u);
  EXPECT_EQ(engine.Get<Application>()->opener().opened()[0], GameConstants::_RateUs.get());
}

}  // namespace
}  // namespace ks
