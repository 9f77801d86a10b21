// The garage's record holders on a fixture garage: vehicles hidden until shown, each with its
// paint and plate materials, four wheel anchors that already wear a rim, plates with lettering,
// and a rim list of three; the preferences file (and so the records) in a test directory.
#include "game/garage/vehicle_info.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/platform/preferences.h"
#include "engine/render/world_text.h"
#include "engine/scene/engine.h"
#include "game/progress/database_manager.h"
#include "game/progress/keys.h"
#include "packages/records/record_file.h"
#include "support/game_services.h"
#include "support/temp_dir.h"

namespace ks {
namespace {

std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

PlayerData Stored(const std::filesystem::path& file) {
  RecordFileRead read = ReadRecordFile(file);
  EXPECT_EQ(read.status, RecordFileStatus::Loaded) << file << ": " << read.reason;
  return read.record.value_or(PlayerData());
}

Template Named(const std::string& name) {
  return Template{name, [](GameObject&) {}};
}

constexpr Vec4 kAuthoredPaint{0.9f, 0.7f, 0.1f, 1.0f};

struct GarageVehicle {
  GameObject* object = nullptr;
  VehicleInfo* info = nullptr;
  MaterialPtr body, plate;
  std::vector<GameObject*> anchors;
  WorldText* front = nullptr;
  WorldText* back = nullptr;
};

class VehicleInfoTest : public ::testing::Test {
 protected:
  VehicleInfoTest() { Start(); }

  // A run of the game on the same data directory: a fresh engine, preferences and progress store.
  void Start() {
    vehicles.clear();
    engine.reset();
    engine = std::make_unique<Engine>();
    prefs = &test::InstallPrefs(*engine, dir / "prefs.db");
    Engine::ConstructionScope scope(*engine);
    engine->CreateObject("DatabaseManager").AddComponent<DatabaseManager>();
  }

  GarageVehicle& Vehicle(const std::string& fileName) {
    Engine::ConstructionScope scope(*engine);
    GarageVehicle v;
    v.object = &engine->CreateObject("Vehicle " + fileName);
    v.object->SetActive(false);  // the garage shows one vehicle at a time
    v.body = Material::Create(kAuthoredPaint);
    v.body->SetTexture("_1Decal", Texture::Solid(Vec4(1.0f)));
    v.plate = Material::Create();
    v.plate->SetColor("_FaceColor", Vec4(0.5f, 0.5f, 0.5f, 1.0f));
    v.info = &v.object->AddComponent<VehicleInfo>();
    v.info->fileName = fileName;
    v.info->bodyMat = v.body;
    v.info->PlateMat = v.plate;
    for (int i = 0; i < 4; ++i) {
      GameObject& anchor = engine->CreateObject("Wheel " + std::to_string(i), v.object);
      engine->CreateObject("Built-in rim", &anchor);
      v.anchors.push_back(&anchor);
      v.info->wheelTransforms.emplace_back(&anchor);
    }
    v.front = &engine->CreateObject("Front Plate", v.object).AddComponent<WorldText>();
    v.back = &engine->CreateObject("Back Plate", v.object).AddComponent<WorldText>();
    v.info->F_text = v.front;
    v.info->R_text = v.back;
    for (int r = 0; r < 3; ++r) v.info->rimsPrefabs.push_back(Named("Rim " + std::to_string(r)));
    v.info->rimprefab = Named("Bolt-on rim");
    vehicles.push_back(v);
    return vehicles.back();
  }

  void Show(GarageVehicle& v) { v.object->SetActive(true); }
  void Hide(GarageVehicle& v) { v.object->SetActive(false); }
  std::string FirstChild(const GameObject& anchor) const {
    return anchor.transform().childCount() ? anchor.transform().GetChild(0).gameObject().name : "";
  }

  test::TempDir dir;
  std::unique_ptr<Engine> engine;
  Preferences* prefs = nullptr;
  std::deque<GarageVehicle> vehicles;  // a deque: references stay good as vehicles are added
};

TEST_F(VehicleInfoTest, FirstShowCreatesTheDefaultRecordAndALaterRunPaintsFromIt) {
  GarageVehicle& v = Vehicle("Vehicle4.dat");
  EXPECT_FALSE(std::filesystem::exists(dir / "Vehicle4.dat"));  // nothing until shown
  Show(v);
  const PlayerData expected("Vehicle4.dat", kAuthoredPaint.r, kAuthoredPaint.g, kAuthoredPaint.b, 0, 0, 0);
  EXPECT_EQ(Stored(dir / "Vehicle4.dat"), expected);
  EXPECT_EQ(v.info->playerData, expected);
  EXPECT_EQ(v.plate->GetColor("_FaceColor"), Vec4(0, 0, 0, 1));  // black lettering, alpha 1
  EXPECT_EQ(v.front->color, Vec4(0, 0, 0, 1));
  EXPECT_FALSE(v.body->HasProperty("_1Decal"));

  // The player repaints and picks rim 2; the next run reads all of it back from the file.
  v.body->SetColor(Vec4(0.2f, 0.4f, 0.6f, 0.5f));
  v.plate->SetColor("_FaceColor", Vec4(1.0f, 0.5f, 0.25f, 1.0f));
  v.info->ApplyPaint();
  v.info->ApplyRim(2);
  Start();
  GarageVehicle& again = Vehicle("Vehicle4.dat");
  Show(again);
  EXPECT_EQ(again.body->color(), Vec4(0.2f, 0.4f, 0.6f, 1.0f));
  EXPECT_EQ(again.plate->GetColor("_FaceColor"), Vec4(1.0f, 0.5f, 0.25f, 1.0f));
  // The lettering is set in 8-bit channels: 0.25 is 64/255 there.
  EXPECT_FLOAT_EQ(again.front->color.b, 64.0f / 255.0f);
  EXPECT_FLOAT_EQ(again.front->color.r, 1.0f);
  for (GameObject* anchor : again.anchors) EXPECT_EQ(FirstChild(*anchor), "Rim 2");
  EXPECT_EQ(Stored(dir / "Vehicle4.dat").currentRim, 2);
}

TEST_F(VehicleInfoTest, FittedRimsReplaceTheFirstChildAndTheLeftSideIsTurnedToFaceOut) {
  GarageVehicle& v = Vehicle("Vehicle0.dat");
  Show(v);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE("anchor " + std::to_string(i));
    const Transform& rim = v.anchors[static_cast<size_t>(i)]->transform().GetChild(0);
    EXPECT_EQ(rim.gameObject().name, "Rim 0");
    EXPECT_EQ(rim.localPosition(), Vec3(0.0f));
    // Anchors 0 and 2 (front and rear left) carry their rim turned by 180° about the vertical.
    const Vec3 facing = rim.localRotation() * kRight;
    EXPECT_NEAR(facing.x, i % 2 == 0 ? -1.0f : 1.0f, 1e-5f);
    EXPECT_NEAR(rim.localRotation().w * rim.localRotation().w + rim.localRotation().y * rim.localRotation().y, 1.0f,
                1e-5f);  // about Y only
  }
  engine->RunFrames(1);  // the rims they replaced are gone by the end of the frame
  for (GameObject* anchor : v.anchors) EXPECT_EQ(anchor->transform().childCount(), 1);
  EXPECT_EQ(engine->Find("Built-in rim"), nullptr);

  // The scene's bindings: Delete takes every rim off at once, Add fits the single template.
  v.info->Delete();
  for (GameObject* anchor : v.anchors) EXPECT_EQ(anchor->transform().childCount(), 0);
  v.info->Add();
  for (GameObject* anchor : v.anchors) EXPECT_EQ(FirstChild(*anchor), "Bolt-on rim");
  EXPECT_EQ(v.anchors[2]->transform().GetChild(0).localEulerAngles().y, 180.0f);
}

TEST_F(VehicleInfoTest, TwoVehiclesNeverShareAFile) {
  GarageVehicle& a = Vehicle("Vehicle1.dat");
  GarageVehicle& b = Vehicle("Vehicle2.dat");
  Show(a);
  Show(b);
  const std::string before = ReadBytes(dir / "Vehicle2.dat");
  a.info->ApplyRim(1);
  a.info->UpgradeTires();
  a.info->UpgradeTires();
  EXPECT_EQ(ReadBytes(dir / "Vehicle2.dat"), before);
  const PlayerData stored = Stored(dir / "Vehicle1.dat");
  EXPECT_EQ(stored.currentRim, 1);
  EXPECT_EQ(stored.currentTires, 2);
  EXPECT_EQ(stored.file_Name, "Vehicle1.dat");
  EXPECT_EQ(Stored(dir / "Vehicle2.dat").file_Name, "Vehicle2.dat");
}

TEST_F(VehicleInfoTest, APlateNameShowsOnEveryVehicleTheNextTimeItIsShown) {
  GarageVehicle& a = Vehicle("Vehicle1.dat");
  GarageVehicle& b = Vehicle("Vehicle2.dat");
  Show(b);
  Hide(b);
  Show(a);
  EXPECT_EQ(a.front->text, "Player");  // the name before any is given
  EXPECT_EQ(a.back->text, "Player");
  const PlayerData recordBefore = a.info->playerData;
  a.info->ApplyPlateName("Ada L");
  EXPECT_EQ(prefs->GetString(keys::PlayerNamePrefs), "Ada L");
  EXPECT_EQ(DatabaseManager::instance.get()->PlayerName, "Ada L");
  EXPECT_EQ(Stored(dir / "Vehicle1.dat"), recordBefore);  // the name is not in the record
  EXPECT_EQ(b.front->text, "Player");                     // not shown since
  Show(b);
  EXPECT_EQ(b.front->text, "Ada L");
  EXPECT_EQ(b.back->text, "Ada L");
}

TEST_F(VehicleInfoTest, ADamagedFileIsKeptAsBadAndAFreshRecordTakesItsPlace) {
  const std::string damaged = "not a record at all";
  std::ofstream(dir / "Vehicle3.dat", std::ios::binary) << damaged;
  GarageVehicle& v = Vehicle("Vehicle3.dat");
  Show(v);
  EXPECT_EQ(ReadBytes(dir / "Vehicle3.dat.bad"), damaged);
  EXPECT_EQ(Stored(dir / "Vehicle3.dat"),
            PlayerData("Vehicle3.dat", kAuthoredPaint.r, kAuthoredPaint.g, kAuthoredPaint.b, 0, 0, 0));
  EXPECT_TRUE(engine->log().Contains("kept the damaged record as Vehicle3.dat.bad"));
  for (GameObject* anchor : v.anchors) EXPECT_EQ(FirstChild(*anchor), "Rim 0");
}

TEST_F(VehicleInfoTest, ARimNumberOutsideTheListFitsRimZero) {
  PlayerData record("Vehicle5.dat", 0.1f, 0.1f, 0.1f, 0, 0, 0);
  record.currentRim = 7;
  ASSERT_TRUE(WriteRecordFile(dir / "Vehicle5.dat", record, nullptr));
  GarageVehicle& v = Vehicle("Vehicle5.dat");
  Show(v);
  for (GameObject* anchor : v.anchors) EXPECT_EQ(FirstChild(*anchor), "Rim 0");
  EXPECT_TRUE(engine->log().Contains("VehicleInfo: no rim 7 for Vehicle5.dat; fitting rim 0"));
  EXPECT_EQ(v.info->playerData.currentRim, 7);  // the record is the player's; only a commit changes it
}

TEST_F(VehicleInfoTest, MissingSceneValuesAreLoggedOnceAndNothingBreaks) {
  GarageVehicle& v = Vehicle("Vehicle6.dat");
  v.info->rimsPrefabs.clear();
  v.info->PlateMat = nullptr;
  v.info->F_text = nullptr;
  Show(v);
  Hide(v);
  Show(v);
  v.info->ApplyPaint();
  EXPECT_EQ(engine->log().Count("VehicleInfo: missing rimsPrefabs"), 1);
  EXPECT_EQ(engine->log().Count("VehicleInfo: missing PlateMat"), 1);
  EXPECT_EQ(engine->log().Count("VehicleInfo: missing F_text"), 1);
  EXPECT_EQ(v.back->text, "Player");
  for (GameObject* anchor : v.anchors) EXPECT_EQ(FirstChild(*anchor), "Built-in rim");
  EXPECT_TRUE(std::filesystem::exists(dir / "Vehicle6.dat"));
}

}  // namespace
}  // namespace ks
