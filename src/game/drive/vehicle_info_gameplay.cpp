/*
 * Dresses the taxi from its saved record when it wakes: paint and plate lettering colour, the
 * player's name, then the rim. Colours come from the record, the name from DatabaseManager and the
 * rim list from GamePlayScript, so those two singletons have to exist before Awake. What is absent
 * is reported through Missing and that step skipped, while the rest goes on.
 */
#include "game/drive/vehicle_info_gameplay.h"

#include <algorithm>

#include "engine/render/world_text.h"
#include "engine/scene/engine.h"
#include "game/drive/game_play_script.h"
#include "game/progress/database_manager.h"
#include "packages/records/persistent_data_path.h"
#include "packages/records/rim_fitting.h"
#include "packages/records/vehicle_records.h"

namespace ks {

// Returns the opposite of present, so a caller can test, report and skip in one condition.
bool VehicleInfoGameplay::Missing(bool present, const char* what) {
  if (present) return false;
  if (std::find(missingNoted_.begin(), missingNoted_.end(), what) == missingNoted_.end()) {
    missingNoted_.emplace_back(what);
    engine().log().Error(std::string("VehicleInfoGameplay: missing ") + what);
  }
  return true;
}

void VehicleInfoGameplay::Awake() {
  playerData = LoadData();
  if (playerData) ApplyPaint(*playerData);
  SetPlateTexts();
  FitRimNumber(playerData ? playerData->currentRim : 0);
}

std::optional<PlayerData> VehicleInfoGameplay::LoadData() {
  const std::filesystem::path dir = PersistentDataPath(engine());
  if (dir.empty()) {
    engine().log().Info("VehicleInfoGameplay: no data directory; no record for " + fileName);
    return std::nullopt;
  }
  // Qualified because the member of the same name hides the free function.
  return ks::LoadData(dir, fileName, engine().log());
}

void VehicleInfoGameplay::ApplyPaint(const PlayerData& record) {
  if (!Missing(bodyMat != nullptr, "bodyMat"))
    bodyMat->SetColor(Vec4(record.bodyRColor, record.bodyGColor, record.bodyBColor, 1.0f));
  if (!Missing(PlateMat != nullptr, "PlateMat"))
    PlateMat->SetColor("_FaceColor", Vec4(record.PlateRColor, record.PlateGColor, record.PlateBColor, 1.0f));
}

void VehicleInfoGameplay::SetPlateTexts() {
  const DatabaseManager* db = DatabaseManager::instance;
  if (Missing(db != nullptr, "DatabaseManager")) return;
  if (!Missing(static_cast<bool>(F_text), "F_text")) F_text->text = db->PlayerName;
  if (!Missing(static_cast<bool>(R_text), "R_text")) R_text->text = db->PlayerName;
}

void VehicleInfoGameplay::FitRimNumber(int rim) {
  GamePlayScript* drive = GamePlayScript::_instance;
  if (Missing(drive != nullptr, "GamePlayScript")) return;
  const auto& rims = drive->rimsPrefabs;
  if (Missing(!rims.empty(), "rimsPrefabs")) return;
  // With 4 rims the valid indexes are 0 to 3; -1 or 4, as a record may hold, falls back to 0
  // instead of indexing outside the list.
  if (rim < 0 || rim >= static_cast<int>(rims.size())) {
    engine().log().Warning("VehicleInfoGameplay: no rim " + std::to_string(rim) + " for " + fileName +
                           "; fitting rim 0");
    rim = 0;
  }
  FitRims(wheelTransforms, rims[static_cast<size_t>(rim)]);
}

void VehicleInfoGameplay::Add() {
  GamePlayScript* drive = GamePlayScript::_instance;
  if (Missing(drive != nullptr, "GamePlayScript")) return;
  // An empty list has to stop here, as the modulo below would divide by zero. With 4 rims, 3 steps
  // to 0.
  if (Missing(!drive->rimsPrefabs.empty(), "rimsPrefabs")) return;
  drive->RimNumber = (drive->RimNumber + 1) % static_cast<int>(drive->rimsPrefabs.size());
  Delete();
  FitRimNumber(drive->RimNumber);
}

void VehicleInfoGameplay::Delete() { RemoveRims(wheelTransforms); }

}  // namespace ks
