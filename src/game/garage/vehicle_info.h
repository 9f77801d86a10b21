#pragma once
// One garage vehicle's customization record: the first time the vehicle is shown it loads its
// record, or creates the default one (the body material's paint, black plate lettering, rim 0,
// tyre level 0) and saves it at once; then it paints the vehicle and fits the record's rim. Each
// commit of a garage panel goes through here and is written at once.
//
// A file that is there but holds no record is kept beside the new one as NAME.bad, so nothing the
// player made is lost. The plate text is not in the record: it is the player's name.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"
#include "engine/scene/template.h"
#include "packages/records/player_data.h"

namespace ks {

class GameObject;
class WorldText;

class VehicleInfo : public Component {
 public:
  MaterialPtr bodyMat;                           // "_Color" the paint, "_1Decal" the livery over it
  MaterialPtr PlateMat;                          // "_FaceColor" the plates' lettering
  std::vector<Ref<GameObject>> wheelTransforms;  // each anchor's first child is its fitted rim
  PlayerData playerData;                         // run-time: the record, from creation on
  std::string fileName;
  Ref<WorldText> F_text, R_text;
  float DesireDistance = 0.0f;  // carried for the scene
  Template rimprefab;           // what Add fits
  // The garage's rim list by rim index (the customization controller's `rimsPrefabs`): the same
  // rims in the same order as the drive's.
  std::vector<Template> rimsPrefabs;

  void Awake() override;
  void OnEnable() override;  // the plates show the player's name

  std::optional<PlayerData> LoadData();
  bool SaveData();
  // Commits of the garage panels, each saved at once.
  void ApplyPaint();  // the materials' body colour and plate lettering colour
  void ApplyPlateName(const std::string& new_name);
  void ApplyRim(int selectedRim);
  void UpgradeTires();
  // Fits `rimprefab` on every anchor; takes every anchor's fitted rim off.
  void Add();
  void Delete();

 private:
  void ApplyRecord();
  bool Missing(bool present, const char* what);  // true when absent; logged once per `what`
  std::vector<std::string> missingNoted_;
};

}  // namespace ks
