// A whole career trip in the real town, with the taxi put where a driver would stop: beside the
// first waiting passenger, then in the destination marker. Everything between is the game's own.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "app/play_services.h"
#include "content/scenes/scenes.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"
#include "game/drive/customer_data.h"
#include "game/drive/drive_report.h"
#include "game/drive/game_play_script.h"
#include "game/drive/player_trigger_handler.h"
#include "game/drive/spawn_handler.h"
#include "game/frontend/scene_names.h"
#include "game/progress/game_constants.h"
#include "game/progress/keys.h"
#include "support/game_services.h"
#include "support/temp_dir.h"

namespace ks {
namespace {

class ScriptedTrip : public ::testing::Test {
 protected:
  ScriptedTrip() : engine(Engine::Options{7, true}) {
    prefs = &test::InstallPrefs(engine);
    prefs->SetInt(keys::Mode, 1);
    prefs->SetInt(keys::UnlockedCareerMode, 1);
    prefs->SetInt(keys::Coins, 500);
    engine.Install(std::make_unique<DriveReport>(engine, [this](const std::string& l) { lines.push_back(l); }));
    InstallPlayServices(engine, dir.path(), /*headless=*/true);
    GameConstants::currentMode = 3;
    RegisterScenes(engine, {scenes::CityDay, nullptr});
    engine.scenes().LoadScene(0);
  }

  // Runs frames until `done` holds or `seconds` of game time pass; true when it held.
  template <class F>
  bool RunUntil(F done, float seconds) {
    const double until = engine.time().time + seconds;
    while (engine.time().time < until) {
      if (done()) return true;
      engine.Step(1.0 / 60.0);
    }
    return done();
  }

  // Puts the taxi on the road, still, facing along `yaw`.
  void PutTaxi(Vec3 at, float yaw) {
    GameObject* taxi = SpawnHandler::Selected_Taxi.get().get();
    taxi->transform().SetPosition(at + kUp * 0.4f);
    taxi->transform().SetRotation(Euler(0.0f, yaw, 0.0f));
    auto* body = taxi->GetComponent<Rigidbody>();
    body->SetVelocity(Vec3(0.0f));
    body->SetAngularVelocity(Vec3(0.0f));
  }

  int Count(const std::string& event) const {
    int n = 0;
    for (const std::string& l : lines) n += l.find("\"event\":\"" + event + "\"") != std::string::npos;
    return n;
  }

  test::TempDir dir;
  Engine engine;
  Preferences* prefs = nullptr;
  std::vector<std::string> lines;
};

// The meter's sum for a trip that starts `distance` away and ends at the marker.
int MeterSum(int distance) {
  int fare = 0;
  for (int threshold = distance - 10; threshold > -10; threshold -= 10) fare += threshold / 50;
  return fare;
}

TEST_F(ScriptedTrip, APassengerAtAPickPointIsCarriedToTheMarkerAndPaysTheMeterSum) {
  ASSERT_TRUE(RunUntil([] { return GamePlayScript::_instance.get() && SpawnHandler::Selected_Taxi.get(); }, 5.0f));
  GamePlayScript& drive = *GamePlayScript::_instance.get();
  ASSERT_TRUE(RunUntil([&] { return !drive.customersList.empty(); }, 5.0f)) << "no one waits at the pick points";
  GameObject& passenger = *drive.customersList.front();
  const Transform& stand = passenger.transform();
  // Beside them in the kerb lane, the taxi's kerb side towards them.
  PutTaxi(stand.position() + stand.forward() * 2.6f - kUp * stand.position().y, stand.eulerAngles().y + 90.0f);

  ASSERT_TRUE(RunUntil([] { return PlayerTriggerHandler::pickCustomer.get(); }, 3.0f)) << "not accepted";
  EXPECT_EQ(Count("accepted"), 1);
  ASSERT_TRUE(RunUntil([&] { return Count("seated") == 1; }, 30.0f)) << "the passenger never sat down";
  ASSERT_TRUE(drive.ClientPanel->activeSelf());
  drive.OK_ButtonPressedClientPanel();
  ASSERT_EQ(Count("destination"), 1);
  const int distance = GamePlayScript::TotalDistanceFromFinalPoint;
  EXPECT_GE(distance, 100);

  // The marker: a stop in it, at the destination's own heading.
  const Transform& destination = SpawnHandler::TargetTrans.get()->transform();
  PutTaxi(destination.position(), destination.eulerAngles().y);
  ASSERT_TRUE(RunUntil([&] { return Count("levelComplete") == 1; }, 10.0f)) << "no drop-off";
  EXPECT_EQ(Count("delivered"), 1);
  EXPECT_EQ(GamePlayScript::TotalFair.get(), MeterSum(distance));
  EXPECT_TRUE(drive.levelcompleteScreen->activeSelf());
  EXPECT_EQ(prefs->GetInt(keys::CustomerDrop), 1);
  EXPECT_EQ(prefs->GetInt(keys::GameEarnings), 1000);
  EXPECT_NE(lines.back().find("\"fare\":" + std::to_string(MeterSum(distance))), std::string::npos) << lines.back();
  // The passenger gets out and walks on as one of the town's people.
  EXPECT_TRUE(RunUntil([&] { return passenger.CompareTag("People"); }, 5.0f));
  // ... upright, and off along the pavement.
  const Vec3 from = passenger.transform().position();
  RunUntil([] { return false; }, 6.0f);
  EXPECT_GT(glm::dot(passenger.transform().up(), kUp), 0.95f);
  EXPECT_GT(glm::length(passenger.transform().position() - from), 1.0f);
  EXPECT_LT(passenger.transform().position().y, 0.5f);
}

}  // namespace
}  // namespace ks
