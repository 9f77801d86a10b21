/*
 * Keeps the garage vehicle's look and its saved record in step. Awake loads or creates playerData
 * and ApplyRecord puts it on the materials, plate text and wheels; the other Apply methods and
 * UpgradeTires go the opposite way, changing state and then calling SaveData. The player's name is
 * handled apart: it is kept in the preferences and DatabaseManager, and OnEnable copies it onto
 * the plates. Parts that are absent are skipped after one error for each.
 */
#include "game/garage/vehicle_info.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/preferences.h"
#include "engine/render/world_text.h"
#include "engine/scene/engine.h"
#include "game/progress/database_manager.h"
#include "game/progress/keys.h"
#include "packages/records/persistent_data_path.h"
#include "packages/records/rim_fitting.h"
#include "packages/records/vehicle_records.h"

namespace ks {

namespace {

// The plate lettering is set in 8-bit channels, as a text colour is.
float Channel8(float c) { return std::round(std::clamp(c, 0.0f, 1.0f) * 255.0f) / 255.0f; }

}  // namespace

bool VehicleInfo::Missing(bool present, const char* what) {
  if (present) return false;
  if (std::find(missingNoted_.begin(), missingNoted_.end(), what) == missingNoted_.end()) {
    missingNoted_.emplace_back(what);
    engine().log().Error(std::string("VehicleInfo: missing ") + what);
  }
  return true;
}

void VehicleInfo::Awake() {
  const std::filesystem::path dir = PersistentDataPath(engine());
  engine().log().Info("Persistent data: " + dir.string());
  // Read before ApplyRecord repaints the material, because this colour is what a new record is
  // given; it is white when there is no material.
  const Vec4 paint = Missing(bodyMat != nullptr, "bodyMat") ? Vec4(1.0f) : bodyMat->color();
  if (dir.empty()) {
    // Preferences kept in memory only: the record lasts for this run and is never written.
    engine().log().Warning("VehicleInfo: no data directory; the record " + fileName + " is not kept");
    playerData = PlayerData(fileName, paint.r, paint.g, paint.b, 0, 0, 0);
  } else {
    playerData = LoadOrCreateData(dir, fileName, paint.r, paint.g, paint.b, engine().log());
  }
  ApplyRecord();
}

void VehicleInfo::ApplyRecord() {
  const PlayerData& r = playerData;
  const Vec4 plate(r.PlateRColor, r.PlateGColor, r.PlateBColor, 1.0f);
  // No Missing call: Awake has already reported an absent bodyMat.
  if (bodyMat) {
    bodyMat->SetColor(Vec4(r.bodyRColor, r.bodyGColor, r.bodyBColor, 1.0f));
    bodyMat->RemoveProperty("_1Decal");
  }
  // The text gets rounded channels and PlateMat the exact ones: 0.5 becomes 128 / 255, about
  // 0.502.
  if (!Missing(static_cast<bool>(F_text), "F_text"))
    F_text->color = Vec4(Channel8(plate.r), Channel8(plate.g), Channel8(plate.b), 1.0f);
  if (!Missing(PlateMat != nullptr, "PlateMat")) PlateMat->SetColor("_FaceColor", plate);

  if (Missing(!rimsPrefabs.empty(), "rimsPrefabs")) return;
  int rim = r.currentRim;
  // An index outside the list is replaced for the fitting only; playerData keeps the stored
  // number.
  if (rim < 0 || rim >= static_cast<int>(rimsPrefabs.size())) {
    engine().log().Warning("VehicleInfo: no rim " + std::to_string(rim) + " for " + fileName + "; fitting rim 0");
    rim = 0;
  }
  FitRims(wheelTransforms, rimsPrefabs[static_cast<size_t>(rim)]);
}

// Runs on every showing, so a name changed by ApplyPlateName appears on the plates the next time.
void VehicleInfo::OnEnable() {
  const DatabaseManager* db = DatabaseManager::instance;
  if (Missing(db != nullptr, "DatabaseManager")) return;
  if (!Missing(static_cast<bool>(F_text), "F_text")) F_text->text = db->PlayerName;
  if (!Missing(static_cast<bool>(R_text), "R_text")) R_text->text = db->PlayerName;
}

std::optional<PlayerData> VehicleInfo::LoadData() {
  const std::filesystem::path dir = PersistentDataPath(engine());
  if (dir.empty()) return std::nullopt;
  return ks::LoadData(dir, fileName, engine().log());
}

// False without a data directory; the changes then last only in playerData.
bool VehicleInfo::SaveData() {
  const std::filesystem::path dir = PersistentDataPath(engine());
  if (dir.empty()) return false;
  return ks::SaveData(dir, fileName, playerData, engine().log());
}

void VehicleInfo::ApplyPaint() {
  // Both materials are needed before the record is touched, so it is not left with a new body
  // colour and an old plate colour.
  if (Missing(bodyMat != nullptr, "bodyMat") || Missing(PlateMat != nullptr, "PlateMat")) return;
  const Vec4 body = bodyMat->color();
  const Vec4 plate = PlateMat->GetColor("_FaceColor");
  playerData.bodyRColor = body.r;
  playerData.bodyGColor = body.g;
  playerData.bodyBColor = body.b;
  playerData.PlateRColor = plate.r;
  playerData.PlateGColor = plate.g;
  playerData.PlateBColor = plate.b;
  SaveData();
}

void VehicleInfo::ApplyPlateName(const std::string& new_name) {
  if (Preferences* prefs = engine().Get<Preferences>(); !Missing(prefs != nullptr, "preferences service"))
    prefs->SetString(keys::PlayerNamePrefs, new_name);
  if (DatabaseManager* db = DatabaseManager::instance; !Missing(db != nullptr, "DatabaseManager"))
    db->PlayerName = new_name;
  SaveData();
}

// Records the choice without touching the wheels; showing a rim is left to Add.
void VehicleInfo::ApplyRim(int selectedRim) {
  playerData.currentRim = selectedRim;
  SaveData();
}

void VehicleInfo::UpgradeTires() {
  ++playerData.currentTires;
  SaveData();
}

// Shows rimprefab on the wheels without changing playerData; ApplyRim stores the index separately.
void VehicleInfo::Add() {
  if (Missing(static_cast<bool>(rimprefab), "rimprefab")) return;
  FitRims(wheelTransforms, rimprefab);
}

void VehicleInfo::Delete() { RemoveRims(wheelTransforms); }

}  // namespace ks
