#pragma once
// One record file on disk: read it without trusting it, write it so a crash never leaves half a
// record, and set a damaged one aside so a fresh record can take its place without loss.
#include <filesystem>
#include <optional>
#include <string>

#include "packages/records/player_data.h"

namespace ks {

inline constexpr const char* kBadRecordSuffix = ".bad";

enum class RecordFileStatus {
  Loaded,
  Missing,     // nothing at the path
  Unreadable,  // something is there but cannot be read: a directory, a device, an I/O error
  NotARecord,  // the bytes are no PlayerData stream
};

struct RecordFileRead {
  RecordFileStatus status = RecordFileStatus::Missing;
  std::optional<PlayerData> record;  // set exactly when Loaded
  std::string reason;                // one line, for Unreadable and NotARecord
};

// Reads at most the stream limit (plus one byte to tell a bigger file), never blocks on a pipe.
RecordFileRead ReadRecordFile(const std::filesystem::path& file);

// Encodes and writes atomically (see atomic_file.h). False with a one-line `error` when the
// record cannot be encoded or written.
bool WriteRecordFile(const std::filesystem::path& file, const PlayerData& data, std::string* error);

// Renames `file` to "<file>.bad", replacing an older one: the latest damaged copy is the one
// worth keeping. Returns the new path, or nothing with `error` set.
std::optional<std::filesystem::path> SetAsideBadRecord(const std::filesystem::path& file, std::string* error);

}  // namespace ks
