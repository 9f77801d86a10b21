#pragma once
// The taxi's customization record in the drive: when the taxi is made it reads the record the
// garage keeps for this vehicle, paints the taxi with it (body and plate lettering), puts the
// player's name on both plates and fits the record's rim from the drive's rim list
// (`GamePlayScript.rimsPrefabs`). It never writes the record.
//
// A vehicle never shown in the garage has no record, and a file that cannot be read counts as
// none: the taxi then keeps its own paint and wears rim 0, since a taxi without rims looks
// broken; no file is written for it.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"
#include "packages/records/player_data.h"

namespace ks {

class GameObject;
class WorldText;

class VehicleInfoGameplay : public Component {
 public:
  std::vector<Ref<GameObject>> wheelTransforms;  // each anchor's first child is its fitted rim
  std::optional<PlayerData> playerData;          // run-time: nothing when there is no record
  std::string fileName;
  Ref<WorldText> F_text, R_text;
  MaterialPtr bodyMat;   // "_Color" the paint
  MaterialPtr PlateMat;  // "_FaceColor" the plates' lettering

  void Awake() override;

  std::optional<PlayerData> LoadData();
  // Steps the rim shown on the taxi (GamePlayScript.RimNumber, round to 0 after the last) and
  // fits it; the record is left as it is.
  void Add();
  // Takes every anchor's fitted rim off at once.
  void Delete();

 private:
  void ApplyPaint(const PlayerData& record);
  void SetPlateTexts();
  void FitRimNumber(int rim);
  bool Missing(bool present, const char* what);  // true when absent; logged once per `what`
  std::vector<std::string> missingNoted_;
};

}  // namespace ks
