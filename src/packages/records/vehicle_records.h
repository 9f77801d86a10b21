#pragma once
// The record operations the vehicle holders call (the garage's VehicleInfo and the drive's
// VehicleInfoGameplay): each vehicle's record is the file `fileName` in the persistent-data
// directory. Failures are log lines, never exceptions; the texts are fixed here:
//   "no record in NAME: REASON"              (warning; the file holds no PlayerData)
//   "cannot read record NAME: REASON"        (warning)
//   "not a record file name: 'NAME'"         (error; the name would leave the directory)
//   "cannot save record NAME: REASON"        (error)
//   "kept the damaged record as NAME.bad"    (warning)
//   "cannot keep the damaged record NAME: REASON" (error)
// A missing file is the normal first run and logs nothing.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "packages/records/player_data.h"

namespace ks {

class Log;

// "Vehicle<index>.dat", for line-up data that names no file of its own.
std::string VehicleRecordFileName(int vehicleIndex);

// A plain name inside the data directory: not empty, no '/', not "." or "..".
bool IsRecordFileName(std::string_view fileName);

// The record, or nothing when there is no file or it holds no record (logged as above).
std::optional<PlayerData> LoadData(const std::filesystem::path& dataDir, std::string_view fileName, Log& log);

// Writes `playerData` atomically; false (and logged) when it could not.
bool SaveData(const std::filesystem::path& dataDir, std::string_view fileName, const PlayerData& playerData, Log& log);

// The garage's start: the stored record, or a new one (`fileName`, the given body colour as the
// body material has it, black plate text, rim 0, tyre level 0) saved at once. A file that exists
// but holds no record is first kept as NAME.bad; if it cannot be moved aside, the new record is
// not written over it.
PlayerData LoadOrCreateData(const std::filesystem::path& dataDir, std::string_view fileName, float bodyR, float bodyG,
                            float bodyB, Log& log);

}  // namespace ks
