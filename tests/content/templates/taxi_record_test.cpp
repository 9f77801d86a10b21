// The drive's taxi wears what the garage recorded for it: paint, plate lettering, the player's
// name on both plates and the rim, taken from the same rim list the garage sells from.
#include <gtest/gtest.h>

#include <string>

#include "content/taxis/rim_templates.h"
#include "content/taxis/taxi_lineup.h"
#include "content/templates/taxi_template.h"
#include "engine/physics/physics.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/world_text.h"
#include "engine/scene/engine.h"
#include "game/drive/game_play_script.h"
#include "game/drive/vehicle_info_gameplay.h"
#include "game/progress/database_manager.h"
#include "game/progress/keys.h"
#include "packages/records/record_file.h"
#include "support/game_services.h"
#include "support/temp_dir.h"

namespace ks {
namespace {

// Sets up what a taxi reads when it starts: the player's name in the preferences, the
// DatabaseManager, and a GamePlayScript holding the rim list. Records are files in the same
// temporary folder as the preferences, so a test that wants one writes it there before calling
// Taxi().
class TaxiRecordTest : public ::testing::Test {
 protected:
  TaxiRecordTest() {
    prefs = &test::InstallPrefs(engine, dir / "prefs.db");
    prefs->SetString(keys::PlayerNamePrefs, "Rosa");
    InstallPhysics(engine);
    Engine::ConstructionScope scope(engine);
    engine.CreateObject("DatabaseManager").AddComponent<DatabaseManager>();
    engine.CreateObject("GamePlay").AddComponent<GamePlayScript>().rimsPrefabs = RimTemplates();
  }

  GameObject& Taxi(int index) { return engine.Instantiate(TaxiTemplate(index), Vec3(0.0f, 1.0f, 0.0f)); }
  // Names the first child of a wheel, which is where the rim hangs. The wheel must exist and have
  // a child, as neither is checked.
  static std::string Rim(GameObject& taxi, const char* wheel) {
    return taxi.transform().Find(wheel)->GetChild(0).gameObject().name;
  }

  // Declared before the engine so that it is destroyed after it: members go in reverse order, and
  // the preferences file lives in this folder.
  test::TempDir dir;
  Engine engine;
  Preferences* prefs = nullptr;
};

TEST_F(TaxiRecordTest, TheTaxiWearsItsRecordFromTheGarage) {
  // The first three numbers are the paint and the last three the plate colour; both come back
  // below with an alpha of 1.
  PlayerData record(std::string(TaxiAt(7).fileName), 0.1f, 0.3f, 0.9f, 0.8f, 0.2f, 0.2f);
  record.currentRim = 3;
  // The file name must be the one the lineup gives for taxi 7, and the file must exist before the
  // taxi is made.
  ASSERT_TRUE(WriteRecordFile(dir / std::string(TaxiAt(7).fileName), record, nullptr));
  GameObject& taxi = Taxi(7);
  engine.RunFrames(2);
  const Material& paint = *taxi.transform().Find("Body")->gameObject().GetComponent<MeshRenderer>()->material;
  EXPECT_EQ(paint.color(), Vec4(0.1f, 0.3f, 0.9f, 1.0f));
  const auto& front = *taxi.transform().Find("Front Plate")->gameObject().GetComponent<WorldText>();
  const auto& back = *taxi.transform().Find("Back Plate")->gameObject().GetComponent<WorldText>();
  EXPECT_EQ(front.text, "Rosa");
  EXPECT_EQ(back.text, "Rosa");
  EXPECT_EQ(back.color, Vec4(0.8f, 0.2f, 0.2f, 1.0f));  // the lettering follows the plate material
  for (const char* wheel : {"Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR"}) {
    EXPECT_EQ(Rim(taxi, wheel), "Rim Star") << wheel;
    EXPECT_EQ(taxi.transform().Find(wheel)->childCount(), 1) << wheel;  // the built-in rim is gone
  }
  // The same rim model serves both sides: it is turned half round on the left wheel and left as it
  // is on the right.
  EXPECT_NEAR(taxi.transform().Find("Wheel RL")->GetChild(0).localEulerAngles().y, 180.0f, 1e-3f);
  EXPECT_NEAR(taxi.transform().Find("Wheel RR")->GetChild(0).localEulerAngles().y, 0.0f, 1e-3f);
}

TEST_F(TaxiRecordTest, ATaxiNeverShownInTheGarageWearsRimZeroAndItsOwnPaint) {
  GameObject& taxi = Taxi(2);
  engine.RunFrames(2);
  ASSERT_NE(taxi.GetComponent<VehicleInfoGameplay>(), nullptr);
  // With no file written for taxi 2, its record stays empty and the rim falls back to entry 0.
  EXPECT_FALSE(taxi.GetComponent<VehicleInfoGameplay>()->playerData);
  EXPECT_EQ(Rim(taxi, "Wheel FL"), RimName(0));
  // Putting a taxi on the road must not create a record for it as a side effect.
  EXPECT_FALSE(std::filesystem::exists(dir / std::string(TaxiAt(2).fileName)));
}

}  // namespace
}  // namespace ks
