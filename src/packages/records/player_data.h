#pragma once
// One vehicle's customization as it is kept on disk: paint, plate text colour, rim and tyre
// level. The fields, their order and their names are the record's; the file format relies on them.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace ks {

struct PlayerData {
  PlayerData() = default;
  // A new record: rim 0 and tyre level 0, as the garage creates it.
  PlayerData(std::string fileName, float bodyR, float bodyG, float bodyB, float plateR, float plateG, float plateB)
      : file_Name(std::move(fileName)),
        bodyRColor(bodyR),
        bodyGColor(bodyG),
        bodyBColor(bodyB),
        PlateRColor(plateR),
        PlateGColor(plateG),
        PlateBColor(plateB) {}

  std::optional<std::string> file_Name;  // nothing: the name is null in the file
  int32_t currentRim = 0;
  float bodyRColor = 0;
  float bodyGColor = 0;
  float bodyBColor = 0;
  float PlateRColor = 0;
  float PlateGColor = 0;
  float PlateBColor = 0;
  int32_t currentTires = 0;

  bool operator==(const PlayerData&) const = default;
};

}  // namespace ks
