#pragma once
// The SQLite side of the preferences: one table of typed rows, read strictly and written in
// batches. It knows nothing of timing or logging; PrefsStore decides what a result means.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/prefs/pref_value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace ks {

enum class PrefsFileStatus {
  Ok,
  Damaged,  // the content cannot be trusted; the file should be set aside
  Failed,   // the system refused (I/O error, full disk, read-only); the file itself may be fine
};

struct PrefsFileResult {
  PrefsFileStatus status = PrefsFileStatus::Ok;
  std::string reason;  // one line, for the log

  bool ok() const { return status == PrefsFileStatus::Ok; }
};

// How long opening waits for another program's lock on the file before giving up.
inline constexpr int kOpenWaitMilliseconds = 2000;

// Far above anything the game writes; a bigger file is treated as damaged rather than read.
inline constexpr std::uintmax_t kMaxPrefsFileBytes = std::uintmax_t{64} << 20;

// What could still be read from a damaged file.
struct PrefsSalvage {
  PrefMap values;         // every row that read cleanly, marked changed
  int unreadable = 0;     // rows that came back but not as the game writes them
  bool cutShort = false;  // the damage stopped the reading, so rows beyond it are lost too
};

class PrefsFile {
 public:
  // Opens or creates `path`, checks it and reads every row into `values`. On success `file`
  // holds the open database; otherwise it is empty and `values` is left empty too.
  static PrefsFileResult Open(const std::filesystem::path& path, std::unique_ptr<PrefsFile>* file, PrefMap* values);

  // Reads, without writing or checking its tables, every row of a damaged file that a plain
  // read returns with a valid key, type and value: from both ends of the key order, so one bad
  // page in the middle costs only the rows it held.
  static PrefsSalvage Salvage(const std::filesystem::path& path);

  ~PrefsFile();
  PrefsFile(const PrefsFile&) = delete;
  PrefsFile& operator=(const PrefsFile&) = delete;

  // Brings the table in line with `values` in one transaction, given what happened since the
  // last commit: every row goes when `clearFirst`, otherwise the rows of `deleted`; then every
  // entry marked changed is written. On failure the file is left as it was.
  PrefsFileResult Commit(const PrefMap& values, const PrefKeySet& deleted, bool clearFirst);

 private:
  PrefsFile() = default;
  PrefsFileResult Configure();
  void Harden();
  PrefsFileResult CheckIntegrity();
  PrefsFileResult CheckSchema();
  PrefsFileResult ReadAll(PrefMap* values);
  PrefsFileResult Prepare();
  PrefsFileResult OpenError(int rc) const;
  PrefsFileResult WriteError(int rc) const;

  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;      // one row
  sqlite3_stmt* upsertMany_ = nullptr;  // kRowsPerInsert rows
  sqlite3_stmt* erase_ = nullptr;
  sqlite3_stmt* clear_ = nullptr;
};

}  // namespace ks
