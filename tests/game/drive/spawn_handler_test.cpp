/*
 * Builds a spawner with a real drive controller, timer and objective screen, then checks how it
 * places the taxi and sets up destinations, missions and driving tests. Build has to come first:
 * it stores the mode and vehicle, then creates the objects that use them, and the spawner
 * publishes its choice in SpawnHandler's statics. A test then calls a Spawn method and reads the
 * effect from the timer, the texts, the GamePlayScript statics and the captured report lines. The
 * last stretch of a ride differs by mode, as career sets a new time and free mode keeps the old
 * one.
 */
#include "game/drive/spawn_handler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/engine.h"
#include "engine/ui/text.h"
#include "game/drive/client_requirement.h"
#include "game/drive/customer_destination_target.h"
#include "game/drive/drive_report.h"
#include "game/drive/game_play_script.h"
#include "game/drive/timer_script.h"
#include "game/progress/database_manager.h"
#include "game/progress/game_constants.h"
#include "game/progress/keys.h"
#include "support/game_services.h"

namespace ks {
namespace {

// A spawner over plain taxis (objects named after their index) and a drive controller whose
// timer and objective screen are real, so layouts and timers can be read back.
class SpawnerTest : public ::testing::Test {
 protected:
  // The default seed is fixed, so the random choices of a test repeat from run to run. Preferences
  // are installed here because Build writes to them before it creates any component.
  explicit SpawnerTest(uint64_t seed = 1) : engine(Engine::Options{seed, true}) { prefs = &test::InstallPrefs(engine); }

  void Build(int mode, int vehicle = 0, int starts = 3) {
    prefs->SetInt(keys::Mode, mode);
    prefs->SetInt(keys::CurrentVehicle, vehicle);
    // Report lines are collected in memory, where a test can search the latest one.
    engine.Install(std::make_unique<DriveReport>(engine, [this](const std::string& l) { lines.push_back(l); }));
    Engine::ConstructionScope scope(engine);
    engine.CreateObject("DatabaseManager").AddComponent<DatabaseManager>();
    GameObject& root = engine.CreateObject("GamePlay");
    drive = &root.AddComponent<GamePlayScript>();
    timer = &root.AddComponent<TimerScript>();
    GameObject& display = engine.CreateObject("timer");
    timer->timeText = &engine.CreateObject("text", &display).AddComponent<Text>();
    GameObject& objective = engine.CreateObject("objective");
    // The screen starts hidden, so finding it active later shows that a mission opened it.
    objective.SetActive(false);
    GameObject& panel = engine.CreateObject("panel", &objective);
    objectiveText = &engine.CreateObject("text", &panel).AddComponent<Text>();
    drive->objectiveScreen = &objective;
    drive->ClientPanel = &engine.CreateObject("client panel");
    drive->ClientPanel->SetActive(false);

    GameObject& points = engine.CreateObject("taxiSpawnPoints");
    for (int i = 0; i < starts; ++i) {
      GameObject& p = engine.CreateObject("Start " + std::to_string(i), &points);
      p.transform().SetPosition({100.0f * i, 0.0f, 0.0f});
    }
    GameObject& levels = engine.CreateObject("levels");
    GameObject& s = engine.CreateObject("SpawnHandler");
    spawner = &s.AddComponent<SpawnHandler>();
    spawner->taxiSpawnPoints = &points;
    // Three taxis give valid vehicle indexes 0 to 2. Their builders add nothing, as the tests only
    // look at name and position.
    for (int i = 0; i < 3; ++i) spawner->all_Taxis.push_back(Template{"Taxi" + std::to_string(i), [](GameObject&) {}});
    spawner->spawnCube = Template{
        "marker", [this](GameObject& m) { engine.CreateObject("tap", &m).AddComponent<CustomerDestinationTarget>(); }};
    // Slot 0 is an empty entry in both lists, so that mission 1 sits at index 1 and the numbers
    // passed to SpawnMission and SpawnDrivingTest work directly as indexes.
    spawner->missions.emplace_back();
    spawner->drivingTest.emplace_back();
    for (int m = 1; m <= 5; ++m) spawner->missions.emplace_back(&LevelRoot(levels, "Mission", m));
    for (int t = 1; t <= 3; ++t) spawner->drivingTest.emplace_back(&LevelRoot(levels, "Test", t));
  }

  // Makes one hidden layout with a start place, one customer and two reach points, the last two
  // kinds known by their tags. The start's z is ten times the number, so the taxi's position tells
  // which layout was used: layout 2 starts at z 20.
  GameObject& LevelRoot(GameObject& parent, const std::string& kind, int n) {
    GameObject& root = engine.CreateObject(kind + std::to_string(n), &parent);
    root.SetActive(false);
    engine.CreateObject("start", &root).transform().SetPosition({-50.0f, 0.0f, 10.0f * n});
    engine.CreateObject("c", &root).tag = "Customer";
    engine.CreateObject("r1", &root).tag = "ReachPoint";
    engine.CreateObject("r2", &root).tag = "ReachPoint";
    return root;
  }

  // A destination `distance` metres from the taxi, with the aim point as its child 1.
  GameObject& Destination(float distance) {
    // Selected_Taxi must already be set, so this can only be called after Build. The two children
    // depend on creation order: the arrival becomes child 0 and the aim point child 1.
    GameObject& d = engine.CreateObject("FinalPosition");
    d.transform().SetPosition(SpawnHandler::Selected_Taxi.get()->transform().position() + Vec3(0, 0, distance));
    engine.CreateObject("arrival", &d);
    engine.CreateObject("aim", &d);
    return d;
  }

  Engine engine;
  Preferences* prefs = nullptr;
  GamePlayScript* drive = nullptr;
  TimerScript* timer = nullptr;
  SpawnHandler* spawner = nullptr;
  Text* objectiveText = nullptr;
  std::vector<std::string> lines;
};

// Makes one draw in each of 300 freshly seeded engines. An even spread gives 100 per start point,
// and the bound of more than 60 leaves room for chance while still catching a point that is rarely
// or never drawn.
TEST(SpawnerStarts, EachOfThreeStartPointsIsDrawnAboutEquallyOften) {
  std::array<int, 3> seen{};
  constexpr int kDrives = 300;
  for (uint64_t seed = 1; seed <= kDrives; ++seed) {
    Engine engine(Engine::Options{seed, true});
    test::InstallPrefs(engine);
    {
      Engine::ConstructionScope scope(engine);
      GameObject& points = engine.CreateObject("taxiSpawnPoints");
      for (int i = 0; i < 3; ++i) engine.CreateObject("p", &points).transform().SetPosition({10.0f * i, 0, 0});
      auto& spawner = engine.CreateObject("SpawnHandler").AddComponent<SpawnHandler>();
      spawner.taxiSpawnPoints = &points;
      spawner.all_Taxis.push_back(Template{"Taxi", [](GameObject&) {}});
    }
    // No frame is stepped first, so the taxi has been placed by the time the construction scope
    // closes. The starts are at x 0, 10 and 20; dividing by 10 and adding 0.5 before the cast
    // turns 20 into 2.5 and then index 2.
    ++seen[static_cast<size_t>(SpawnHandler::Selected_Taxi.get()->transform().position().x / 10.0f + 0.5f)];
  }
  for (int count : seen) EXPECT_GT(count, kDrives / 3 - 40) << seen[0] << " " << seen[1] << " " << seen[2];
}

// The distance of 123.6 is cut to a whole number, not rounded to 124. That one value then serves
// as the remaining distance, the total distance, the fare and the figure in the report.
TEST_F(SpawnerTest, ADestinationBetween123And124UnitsSeedsEverythingWith123) {
  Build(/*career*/ 1);
  engine.RunFrames(1);
  ClientRequirement& wishes = engine.CreateObject("passenger").AddComponent<ClientRequirement>();
  // The passenger has to be registered before the destination is spawned, since that call writes
  // the street name into it.
  GamePlayScript::clientRequirement = Ref<ClientRequirement>(&wishes);
  spawner->CustomerFinalPosition = &Destination(123.6f);
  spawner->SpawnFinalPosition();
  // The passenger names a street of the town for the panel.
  EXPECT_NE(std::find(GameConstants::placesNames.begin(), GameConstants::placesNames.end(), wishes.destinationStreet),
            GameConstants::placesNames.end())
      << wishes.destinationStreet;
  EXPECT_EQ(GamePlayScript::DistanceFromFinalPoint.get(), 123);
  EXPECT_EQ(GamePlayScript::TotalDistanceFromFinalPoint.get(), 123);
  EXPECT_EQ(GamePlayScript::TotalFair.get(), 123);
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find("\"distance\":123"), std::string::npos) << lines.back();
  EXPECT_TRUE(drive->ClientPanel->activeSelf());
  // The marker and the route aim at the destination's child 1.
  const GameObject* marker = engine.Find("Final Position");
  ASSERT_NE(marker, nullptr);
  const auto* tap = marker->GetComponentInChildren<CustomerDestinationTarget>();
  ASSERT_NE(tap, nullptr);
  // Compares with child 1 itself, because the destination's root or its child 0 would send the
  // player to another object.
  EXPECT_EQ(tap->target.get(), &spawner->CustomerFinalPosition->transform().GetChild(1).gameObject());
}

// Two timers follow each other here. Spawning the destination starts one of 45 to 80 s, and
// seating the customer overwrites it with 240 to 499 s instead of adding to it. The ranges are
// checked rather than exact values because the times are drawn at random.
TEST_F(SpawnerTest, CareerStartsA45To80SecondTimerAtTheDestinationAndSeatingReplacesIt) {
  Build(/*career*/ 1);
  engine.RunFrames(1);
  spawner->CustomerFinalPosition = &Destination(200.0f);
  spawner->SpawnFinalPosition();
  EXPECT_FALSE(timer->stop);
  EXPECT_GE(timer->timeVal, 45.0f);
  EXPECT_LE(timer->timeVal, 80.0f);
  drive->CustomerSitInCar();
  EXPECT_GE(timer->timeVal, 240.0f);
  EXPECT_LE(timer->timeVal, 499.0f);
  // Casting to int and back drops any fraction, so equality holds only if the ride time is a whole
  // number of seconds.
  EXPECT_EQ(timer->timeVal, static_cast<float>(static_cast<int>(timer->timeVal)));
}

// The odd value 33 makes a restart visible: resuming clears stop but must leave timeVal exactly as
// it was.
TEST_F(SpawnerTest, FreeModeOnlyResumesTheTimerAtTheDestination) {
  Build(/*free*/ 0);
  engine.RunFrames(1);
  timer->timeVal = 33.0f;
  spawner->CustomerFinalPosition = &Destination(200.0f);
  spawner->SpawnFinalPosition();
  EXPECT_FALSE(timer->stop);
  EXPECT_EQ(timer->timeVal, 33.0f);
}

// Mission 1 allows 160 s and mission 5 allows 320 s. Spawning the second does not reset the
// counters, so its two reach points bring missionCubes from 2 to 4.
TEST_F(SpawnerTest, MissionsStartTheirTimeLimitAndObjectiveAndCountTheirPoints) {
  Build(1);
  engine.RunFrames(1);
  spawner->SpawnMission(1);
  EXPECT_EQ(timer->timeVal, 160.0f);
  EXPECT_FALSE(timer->stop);
  EXPECT_EQ(objectiveText->text, "Hey! Pick and Drop a Customer waiting. Hurry Up!");
  EXPECT_TRUE(drive->objectiveScreen->activeSelf());
  EXPECT_TRUE(spawner->missions[1]->activeSelf());
  EXPECT_EQ(spawner->taxi->transform().position(), Vec3(-50.0f, 0.0f, 10.0f));
  EXPECT_EQ(spawner->missionCustomers, 1);
  EXPECT_EQ(spawner->missionCubes, 2);
  spawner->SpawnMission(5);
  EXPECT_EQ(timer->timeVal, 320.0f);
  EXPECT_EQ(spawner->missionCubes, 4);  // the counts grow with each layout
}

// Unlike a mission, a driving test must leave the timer halted, though it also shows an objective
// and moves the taxi to its layout's start.
TEST_F(SpawnerTest, DrivingTestsShowTheirObjectiveAndStartNoTimer) {
  Build(1);
  engine.RunFrames(1);
  spawner->SpawnDrivingTest(2);
  EXPECT_EQ(objectiveText->text, "Advance TEST!Drive Carefully without Colliding anywhere.");
  EXPECT_TRUE(timer->stop);
  EXPECT_EQ(spawner->taxi->transform().position(), Vec3(-50.0f, 0.0f, 20.0f));
}

// With three taxis the last index is 2, so a stored 7 becomes 2. The game goes on with Taxi2 and
// leaves a line in the log.
TEST_F(SpawnerTest, AStoredVehicleOutsideTheLineUpIsClampedWithALogLine) {
  Build(1, /*vehicle*/ 7);
  engine.RunFrames(1);
  EXPECT_EQ(SpawnHandler::Taxi_number.get(), 2);
  EXPECT_EQ(SpawnHandler::Selected_Taxi.get()->name, "Taxi2");
  bool logged = false;
  for (const auto& entry : engine.log().entries()) logged |= entry.text.find("not in the line-up") != std::string::npos;
  EXPECT_TRUE(logged);
}

}  // namespace
}  // namespace ks
