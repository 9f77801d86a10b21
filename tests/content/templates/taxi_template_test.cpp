/*
 * Runs the real spawning path for each taxi of the lineup: the preferences name the taxi,
 * SpawnHandler makes it and moves it to a start point, and physics lets it settle on a flat
 * ground. The fixture supplies preferences, physics and ground, and the test adds the database and
 * the spawner. After the run it checks the resting place and the references between the taxi's
 * parts that the drive scripts use.
 */
#include "content/templates/taxi_template.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "content/taxis/taxi_lineup.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"
#include "game/drive/car_points.h"
#include "game/drive/draw_map_path.h"
#include "game/drive/player_trigger_handler.h"
#include "game/drive/spawn_handler.h"
#include "game/progress/database_manager.h"
#include "support/game_services.h"

namespace ks {
namespace {

class TaxiTemplateTest : public ::testing::TestWithParam<int> {
 protected:
  TaxiTemplateTest() {
    test::InstallPrefs(engine);
    InstallPhysics(engine);
    Engine::ConstructionScope scope(engine);
    // The box is 1 high and centred at -0.5, so its top lies at y = 0. It reaches 2000 each way,
    // well past the start point at (300, -200).
    auto& ground = engine.CreateObject("Ground").AddComponent<BoxCollider>();
    ground.size = Vec3(4000.0f, 1.0f, 4000.0f);
    ground.center = Vec3(0.0f, -0.5f, 0.0f);
  }
  Engine engine;
};

// The spawner makes a taxi from its template and puts it on a start point far from where it was
// made; it must land there on its wheels, standing still.
TEST_P(TaxiTemplateTest, SpawnsOnAStartPointAndStandsStillThereWithEveryDrivePart) {
  GameObject* start = nullptr;
  {
    Engine::ConstructionScope scope(engine);
    engine.Get<Preferences>()->SetInt("CurrentVehicle", GetParam());
    engine.CreateObject("DatabaseManager").AddComponent<DatabaseManager>();
    GameObject& points = engine.CreateObject("taxiSpawnPoints");
    // The only child of the points object, so whichever start the spawner picks, it is this one.
    start = &engine.CreateObject("Start", &points);
    start->transform().SetPosition({300.0f, 0.0f, -200.0f});
    start->transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    auto& spawner = engine.CreateObject("SpawnHandler").AddComponent<SpawnHandler>();
    spawner.taxiSpawnPoints = &points;
    // Pushed in lineup order, so that CurrentVehicle, used as an index, picks the taxi with the
    // same number; the name check below relies on it.
    for (int i = 0; i < kTaxiCount; ++i) spawner.all_Taxis.push_back(TaxiTemplate(i));
  }
  engine.RunFrames(180);
  // The first get() unwraps the static holder, the second the reference inside it.
  GameObject* taxi = SpawnHandler::Selected_Taxi.get().get();
  ASSERT_NE(taxi, nullptr);
  EXPECT_EQ(taxi->tag, "Player");
  EXPECT_EQ(taxi->name, "Taxi" + std::to_string(GetParam()));
  const Vec3 at = taxi->transform().position();
  EXPECT_NEAR(at.x, 300.0f, 0.5f);
  EXPECT_NEAR(at.z, -200.0f, 0.5f);
  EXPECT_LT(at.y, 1.5f);
  EXPECT_LT(glm::length(taxi->GetComponent<Rigidbody>()->velocity()), 0.3f);

  const auto* handler = taxi->GetComponent<PlayerTriggerHandler>();
  const auto* points = taxi->GetComponent<CarPoints>();
  ASSERT_NE(handler, nullptr);
  ASSERT_NE(points, nullptr);
  for (const Ref<GameObject>& part :
       {points->DoorPosition, points->SittingPosition, points->ExitPosition, points->Door, points->PointsController})
    EXPECT_TRUE(part);
  EXPECT_TRUE(points->mapPath);
  EXPECT_EQ(points->DoorPosition->tag, "doorPos");
  ASSERT_NE(points->DoorPosition->GetComponent<CarPoints>(), nullptr);
  // The door position has a CarPoints of its own, which must point to the very same door object as
  // the taxi's.
  EXPECT_EQ(points->DoorPosition->GetComponent<CarPoints>()->Door.get(), points->Door.get());
  EXPECT_EQ(points->PointsController->tag, "PickController");
  EXPECT_EQ(SpawnHandler::instance.get()->mapPath.get(), points->mapPath.get());
}

// Range leaves out its end, so the parameters run from 0 to kTaxiCount - 1.
INSTANTIATE_TEST_SUITE_P(EveryTaxi, TaxiTemplateTest, ::testing::Range(0, kTaxiCount));

}  // namespace
}  // namespace ks
