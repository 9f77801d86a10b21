// The taxi's record holder in a drive: a drive controller with a rim list of three, the progress
// store with the player's name, and a taxi with paint and plate materials, four wheel anchors
// that already wear a rim and lettered plates; the preferences file (and so the records) in a
// test directory.
#include "game/drive/vehicle_info_gameplay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/preferences.h"
#include "engine/render/world_text.h"
#include "engine/scene/engine.h"
#include "game/drive/game_play_script.h"
#include "game/progress/database_manager.h"
#include "game/progress/keys.h"
#include "packages/records/record_file.h"
#include "support/game_services.h"
#include "support/temp_dir.h"

namespace ks {
namespace {

// Reads in binary mode so that the before and after comparison covers every byte. A file that
// cannot be opened gives an empty string.
std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// File names directly inside the directory. A set is used because directory iteration has no fixed
// order, and two listings must compare equal when nothing changed.
std::set<std::string> Names(const std::filesystem::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.insert(entry.path().filename().string());
  return names;
}

// The taxi's own colours differ from those in the records below, so a test can tell whether a
// record was applied.
constexpr Vec4 kOwnPaint{0.9f, 0.7f, 0.1f, 1.0f};
constexpr Vec4 kOwnLettering{0.1f, 0.1f, 0.1f, 1.0f};

// Sets up the services and drive controller in the constructor but leaves the taxi to Spawn, so
// that a test can first write record files or change the rim list. Those must be ready beforehand,
// because the holder reads them as it wakes.
class VehicleInfoGameplayTest : public ::testing::Test {
 protected:
  VehicleInfoGameplayTest() {
    prefs = &test::InstallPrefs(engine, dir / "prefs.db");
    prefs->SetString(keys::PlayerNamePrefs, "Kim");
    Engine::ConstructionScope scope(engine);
    engine.CreateObject("DatabaseManager").AddComponent<DatabaseManager>();
    drive = &engine.CreateObject("GamePlay").AddComponent<GamePlayScript>();
    // The templates build nothing. Their names are enough to tell which rim hangs on an anchor.
    for (int r = 0; r < 3; ++r) drive->rimsPrefabs.push_back(Template{"Rim " + std::to_string(r), [](GameObject&) {}});
  }

  // Makes the taxi; its holder reads the record as it wakes.
  void Spawn(const std::string& fileName = "Vehicle2.dat") {
    // The holder is added before its file name, materials, wheels and plates are assigned. The
    // open scope holds back its waking until all of them are set.
    Engine::ConstructionScope scope(engine);
    GameObject& taxi = engine.CreateObject("Taxi2");
    body->SetColor(kOwnPaint);
    plate->SetColor("_FaceColor", kOwnLettering);
    info = &taxi.AddComponent<VehicleInfoGameplay>();
    info->fileName = fileName;
    info->bodyMat = body;
    info->PlateMat = plate;
    for (int i = 0; i < 4; ++i) {
      GameObject& anchor = engine.CreateObject("Wheel " + std::to_string(i), &taxi);
      // Gives each anchor a rim to lose, so the tests can see that the new one replaces it instead
      // of joining it.
      engine.CreateObject("Built-in rim", &anchor);
      anchors.push_back(&anchor);
      info->wheelTransforms.emplace_back(&anchor);
    }
    front = &engine.CreateObject("Front Plate", &taxi).AddComponent<WorldText>();
    back = &engine.CreateObject("Back Plate", &taxi).AddComponent<WorldText>();
    front->text = back->text = "KB 1298";
    info->F_text = front;
    info->R_text = back;
  }

  // Expects the named rim as first child of every anchor, centred on it. Even anchors carry it
  // turned half round, so its right axis points to -X, and odd ones leave it unturned.
  void ExpectRims(const std::string& name) {
    for (size_t i = 0; i < anchors.size(); ++i) {
      SCOPED_TRACE("anchor " + std::to_string(i));
      ASSERT_GT(anchors[i]->transform().childCount(), 0);
      const Transform& rim = anchors[i]->transform().GetChild(0);
      EXPECT_EQ(rim.gameObject().name, name);
      EXPECT_EQ(rim.localPosition(), Vec3(0.0f));
      EXPECT_NEAR((rim.localRotation() * kRight).x, i % 2 == 0 ? -1.0f : 1.0f, 1e-5f);  // left side turned
    }
  }

  // Members are destroyed in reverse order, so being declared first lets the directory outlive the
  // engine that keeps its preferences file there.
  test::TempDir dir;
  Engine engine;
  Preferences* prefs = nullptr;
  GamePlayScript* drive = nullptr;
  MaterialPtr body = Material::Create(), plate = Material::Create();
  VehicleInfoGameplay* info = nullptr;
  std::vector<GameObject*> anchors;
  WorldText* front = nullptr;
  WorldText* back = nullptr;
};

TEST_F(VehicleInfoGameplayTest, WithoutARecordTheTaxiWearsRimZeroAndNothingIsWritten) {
  const std::set<std::string> before = Names(dir.path());
  Spawn();
  EXPECT_FALSE(info->playerData);
  ExpectRims("Rim 0");
  EXPECT_EQ(body->color(), kOwnPaint);  // its own paint
  EXPECT_EQ(plate->GetColor("_FaceColor"), kOwnLettering);
  EXPECT_EQ(front->text, "Kim");
  EXPECT_EQ(back->text, "Kim");
  // Two more frames give any late write or leftover rim a chance to show before the directory and
  // the anchors are checked.
  engine.RunFrames(2);
  EXPECT_EQ(Names(dir.path()), before);
  for (GameObject* anchor : anchors) EXPECT_EQ(anchor->transform().childCount(), 1);
}

TEST_F(VehicleInfoGameplayTest, TheTaxiWearsTheRecordsPaintAndRimAndTheFileIsLeftAsItWas) {
  // The first three numbers are the paint and the last three the plate lettering. Both reach the
  // materials with an alpha of 1.
  PlayerData record("Vehicle2.dat", 0.2f, 0.4f, 0.6f, 1.0f, 0.5f, 0.25f);
  record.currentRim = 2;
  record.currentTires = 3;
  ASSERT_TRUE(WriteRecordFile(dir / "Vehicle2.dat", record, nullptr));
  const std::string bytes = ReadBytes(dir / "Vehicle2.dat");
  Spawn();
  ASSERT_TRUE(info->playerData);
  EXPECT_EQ(*info->playerData, record);
  EXPECT_EQ(body->color(), Vec4(0.2f, 0.4f, 0.6f, 1.0f));
  EXPECT_EQ(plate->GetColor("_FaceColor"), Vec4(1.0f, 0.5f, 0.25f, 1.0f));
  ExpectRims("Rim 2");
  engine.RunFrames(2);
  EXPECT_EQ(ReadBytes(dir / "Vehicle2.dat"), bytes);
  EXPECT_EQ(Names(dir.path()).count("Vehicle2.dat.bad"), 0u);
}

// The unreadable file must neither be rewritten nor set aside under a .bad name. The taxi falls
// back to rim 0 and its own paint, as if no file existed.
TEST_F(VehicleInfoGameplayTest, ADamagedOrForeignFileCountsAsNoRecordAndIsLeftAlone) {
  const std::string damaged = "a file of something else";
  std::ofstream(dir / "Vehicle2.dat", std::ios::binary) << damaged;
  Spawn();
  EXPECT_FALSE(info->playerData);
  ExpectRims("Rim 0");
  EXPECT_EQ(body->color(), kOwnPaint);
  EXPECT_EQ(ReadBytes(dir / "Vehicle2.dat"), damaged);
  EXPECT_FALSE(std::filesystem::exists(dir / "Vehicle2.dat.bad"));
}

TEST_F(VehicleInfoGameplayTest, AnotherVehiclesRecordIsNotThisOnes) {
  PlayerData other("Vehicle3.dat", 0.0f, 1.0f, 0.0f, 0, 0, 0);
  // Rim 1 differs from the fallback rim 0, so picking up the wrong vehicle's record would be
  // noticed.
  other.currentRim = 1;
  ASSERT_TRUE(WriteRecordFile(dir / "Vehicle3.dat", other, nullptr));
  Spawn("Vehicle2.dat");
  EXPECT_FALSE(info->playerData);
  ExpectRims("Rim 0");
}

TEST_F(VehicleInfoGameplayTest, TheRimDisplayStepsThroughTheListAndNeverTouchesTheRecord) {
  PlayerData record("Vehicle2.dat", 0.2f, 0.4f, 0.6f, 0, 0, 0);
  record.currentRim = 1;
  ASSERT_TRUE(WriteRecordFile(dir / "Vehicle2.dat", record, nullptr));
  const std::string bytes = ReadBytes(dir / "Vehicle2.dat");
  Spawn();
  ExpectRims("Rim 1");
  // The display keeps its own counter in the drive controller. Wearing the record's rim 1 did not
  // advance it, so the first step lands on 1 and not on 2.
  info->Add();
  EXPECT_EQ(drive->RimNumber, 1);
  ExpectRims("Rim 1");
  info->Add();
  ExpectRims("Rim 2");
  // With three rims the counter goes from 2 back to 0.
  info->Add();  // round again after the last
  EXPECT_EQ(drive->RimNumber, 0);
  ExpectRims("Rim 0");
  for (GameObject* anchor : anchors) EXPECT_EQ(anchor->transform().childCount(), 1);  // one rim each
  info->Delete();
  for (GameObject* anchor : anchors) EXPECT_EQ(anchor->transform().childCount(), 0);
  // The anchors are empty straight after Delete. The extra frame lets the removal finish before
  // the whole scene is searched for the rim.
  engine.RunFrames(1);
  EXPECT_EQ(engine.Find("Rim 0"), nullptr);
  EXPECT_EQ(ReadBytes(dir / "Vehicle2.dat"), bytes);
  EXPECT_EQ(info->playerData->currentRim, 1);
}

TEST_F(VehicleInfoGameplayTest, WithoutTheDriveControllerOrItsRimsTheTaxiKeepsItsOwnAndSaysSoOnce) {
  // Emptied before the taxi is made, so both its waking and the later Add find no rims. The
  // message must still be logged once, and the built-in rims must not be removed when there is
  // nothing to replace them.
  drive->rimsPrefabs.clear();
  Spawn();
  info->Add();
  EXPECT_EQ(engine.log().Count("VehicleInfoGameplay: missing rimsPrefabs"), 1);
  for (GameObject* anchor : anchors) EXPECT_EQ(anchor->transform().GetChild(0).gameObject().name, "Built-in rim");
}

}  // namespace
}  // namespace ks
