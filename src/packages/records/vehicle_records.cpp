/*
 * Loads and saves vehicle records by name inside a data directory, checking each name before it
 * becomes part of a path. Failures are logged here, and callers get an empty result, false or a
 * fresh record. LoadOrCreateData joins the steps: read, set a damaged file aside, then save a new
 * record in its place.
 */
#include "packages/records/vehicle_records.h"

#include "engine/core/log.h"
#include "packages/records/record_file.h"

namespace ks {

namespace {

bool CheckName(std::string_view fileName, Log& log) {
  if (IsRecordFileName(fileName)) return true;
  std::string shown;
  // Control characters are replaced so that a bad name cannot break the log line.
  for (const char c : fileName) shown.push_back(static_cast<unsigned char>(c) < 0x20 ? '?' : c);
  log.Error("not a record file name: '" + shown + "'");
  return false;
}

// Logs why a file that is there gave no record.
void LogNoRecord(const RecordFileRead& read, std::string_view fileName, Log& log) {
  if (read.status == RecordFileStatus::NotARecord) {
    log.Warning("no record in " + std::string(fileName) + ": " + read.reason);
  } else if (read.status == RecordFileStatus::Unreadable) {
    log.Warning("cannot read record " + std::string(fileName) + ": " + read.reason);
  }
}

}  // namespace

std::string VehicleRecordFileName(int vehicleIndex) { return "Vehicle" + std::to_string(vehicleIndex) + ".dat"; }

bool IsRecordFileName(std::string_view fileName) {
  // A slash could lead out of the data directory, and an absolute path would replace it altogether
  // when joined. A NUL would cut the path short at the system call.
  return !fileName.empty() && fileName != "." && fileName != ".." && fileName.find('/') == std::string_view::npos &&
         fileName.find('\0') == std::string_view::npos;
}

std::optional<PlayerData> LoadData(const std::filesystem::path& dataDir, std::string_view fileName, Log& log) {
  if (!CheckName(fileName, log)) return std::nullopt;
  RecordFileRead read = ReadRecordFile(dataDir / fileName);
  // A missing file logs nothing; the caller just gets no record.
  LogNoRecord(read, fileName, log);
  return std::move(read.record);
}

bool SaveData(const std::filesystem::path& dataDir, std::string_view fileName, const PlayerData& playerData, Log& log) {
  if (!CheckName(fileName, log)) return false;
  std::string error;
  if (WriteRecordFile(dataDir / fileName, playerData, &error)) return true;
  log.Error("cannot save record " + std::string(fileName) + ": " + error);
  return false;
}

PlayerData LoadOrCreateData(const std::filesystem::path& dataDir, std::string_view fileName, float bodyR, float bodyG,
                            float bodyB, Log& log) {
  // Built up front because each path that finds no usable record returns it. The plate text starts
  // at 0, 0, 0.
  PlayerData fresh(std::string(fileName), bodyR, bodyG, bodyB, 0, 0, 0);
  if (!CheckName(fileName, log)) return fresh;
  const std::filesystem::path file = dataDir / fileName;
  RecordFileRead read = ReadRecordFile(file);
  if (read.record) return std::move(*read.record);
  if (read.status != RecordFileStatus::Missing) {
    LogNoRecord(read, fileName, log);
    std::string error;
    if (!SetAsideBadRecord(file, &error)) {
      log.Error("cannot keep the damaged record " + std::string(fileName) + ": " + error);
      // Returns without saving, since a save would replace the only copy of the damaged file.
      return fresh;
    }
    log.Warning("kept the damaged record as " + std::string(fileName) + kBadRecordSuffix);
  }
  // The result is not needed: SaveData logs a failure itself, and the caller can go on with the
  // fresh record in memory.
  SaveData(dataDir, fileName, fresh, log);
  return fresh;
}

}  // namespace ks
