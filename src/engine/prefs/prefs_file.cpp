#include "engine/prefs/prefs_file.h"

#include <sqlite3.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <string_view>
#include <system_error>
#include <vector>

namespace ks {

namespace {

// The exact text SQLite keeps in its schema for our table; a file whose schema differs in any
// way was not written by this game (or not by this version of it). WITHOUT ROWID keeps the rows
// in the key's b-tree itself, in BINARY (byte) order, so keys are case-sensitive.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value NOT NULL) WITHOUT ROWID";

// A statement per row costs more than the row itself; writing many rows per statement roughly
// halves the time of a big commit.
constexpr int kRowsPerInsert = 64;

// Type tags as stored in the file; never renumber them.
constexpr sqlite3_int64 kTagInt = 1;
constexpr sqlite3_int64 kTagFloat = 2;
constexpr sqlite3_int64 kTagString = 3;

PrefsFileResult Damaged(std::string reason) { return {PrefsFileStatus::Damaged, std::move(reason)}; }

// Failures that say something about the machine (disk, permissions, another process) rather
// than about the file's content; the file is kept and the store tries again later.
bool IsEnvironmentError(int rc) {
  switch (rc & 0xff) {
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_FULL:
    case SQLITE_READONLY:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_INTERRUPT:
    case SQLITE_PROTOCOL:
    case SQLITE_NOLFS:
    case SQLITE_ABORT:
      return true;
    default:
      return false;
  }
}

std::string Describe(sqlite3* db, int rc) {
  // The connection's message is more precise, but only when it belongs to this error.
  std::string text = db && sqlite3_extended_errcode(db) == rc ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  const int primary = rc & 0xff;
  if (db && (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN || primary == SQLITE_FULL)) {
    if (const int sys = sqlite3_system_errno(db); sys != 0) text += std::string(" (") + std::strerror(sys) + ")";
  }
  return text;
}

int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  if (text.size() > static_cast<size_t>(INT_MAX)) return SQLITE_TOOBIG;
  return sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

// Runs `sql`, calling `onRow` for each result row until it returns false. Returns SQLITE_DONE
// once every row was seen, otherwise the error (or SQLITE_ROW when `onRow` stopped early).
template <typename OnRow>
int ForEachRow(sqlite3* db, const char* sql, OnRow&& onRow) {
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  if (rc == SQLITE_OK) {
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW && onRow(statement)) {
    }
  }
  sqlite3_finalize(statement);
  return rc;
}

// Binds one row's three parameters, starting at parameter `first`.
int BindRow(sqlite3_stmt* statement, int first, const std::string& key, const PrefValue& value) {
  int rc = BindText(statement, first, key);
  if (const int* number = std::get_if<int>(&value)) {
    if (rc == SQLITE_OK) rc = sqlite3_bind_int64(statement, first + 1, kTagInt);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int64(statement, first + 2, *number);
  } else if (const float* real = std::get_if<float>(&value)) {
    if (rc == SQLITE_OK) rc = sqlite3_bind_int64(statement, first + 1, kTagFloat);
    if (rc == SQLITE_OK) rc = sqlite3_bind_double(statement, first + 2, *real);
  } else {
    if (rc == SQLITE_OK) rc = sqlite3_bind_int64(statement, first + 1, kTagString);
    if (rc == SQLITE_OK) rc = BindText(statement, first + 2, std::get<std::string>(value));
  }
  return rc;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

// Reads one row strictly: anything this game would not have written means the file is damaged.
bool ReadRow(sqlite3_stmt* row, std::string* key, PrefValue* value, std::string* problem) {
  if (sqlite3_column_type(row, 0) != SQLITE_TEXT || sqlite3_column_bytes(row, 0) == 0) {
    *problem = "a key is empty or not text";
    return false;
  }
  *key = ColumnText(row, 0);
  if (sqlite3_column_type(row, 1) != SQLITE_INTEGER) {
    *problem = "a type tag is not a number";
    return false;
  }
  const sqlite3_int64 tag = sqlite3_column_int64(row, 1);
  const int storage = sqlite3_column_type(row, 2);
  if (tag == kTagInt) {
    const sqlite3_int64 number = sqlite3_column_int64(row, 2);
    if (storage != SQLITE_INTEGER || number < INT32_MIN || number > INT32_MAX) {
      *problem = "an int value is not a 32-bit integer";
      return false;
    }
    *value = static_cast<int>(number);
  } else if (tag == kTagFloat) {
    const double number = sqlite3_column_double(row, 2);
    if (storage != SQLITE_FLOAT || (std::isfinite(number) && std::fabs(number) > FLT_MAX)) {
      *problem = "a float value is not a 32-bit float";
      return false;
    }
    *value = static_cast<float>(number);
  } else if (tag == kTagString) {
    if (storage != SQLITE_TEXT) {
      *problem = "a string value is not text";
      return false;
    }
    *value = ColumnText(row, 2);
  } else {
    *problem = "a row has an unknown type tag";
    return false;
  }
  return true;
}

}  // namespace

PrefsFileResult PrefsFile::Open(const std::filesystem::path& path, std::unique_ptr<PrefsFile>* file, PrefMap* values) {
  file->reset();
  values->clear();
  std::error_code ec;
  // Not a file SQLite can keep: a directory, a pipe that would block the read forever, a device.
  if (const auto status = std::filesystem::status(path, ec);
      std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    return Damaged("it is not a regular file");
  }
  if (const auto size = std::filesystem::file_size(path, ec); !ec && size > kMaxPrefsFileBytes) {
    return Damaged("it is larger than 64 MiB");
  }
  std::unique_ptr<PrefsFile> opened(new PrefsFile);
  // NOMUTEX: a store and its file belong to one thread, so SQLite's own locking is pure cost.
  const int rc = sqlite3_open_v2(path.c_str(), &opened->db_,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) return opened->OpenError(rc);
  PrefsFileResult result = opened->Configure();
  if (result.ok()) result = opened->CheckIntegrity();
  if (result.ok()) result = opened->CheckSchema();
  if (result.ok()) result = opened->ReadAll(values);
  if (result.ok()) result = opened->Prepare();
  // Commits do not wait: the game's frame must not stall on a lock, and Tick() retries anyway.
  if (result.ok()) sqlite3_busy_timeout(opened->db_, 0);
  if (!result.ok()) {
    values->clear();
    return result;
  }
  *file = std::move(opened);
  return result;
}

PrefsSalvage PrefsFile::Salvage(const std::filesystem::path& path) {
  PrefsSalvage salvage;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return salvage;
  PrefsFile file;
  if (sqlite3_open_v2(path.c_str(), &file.db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
    salvage.cutShort = true;
    return salvage;
  }
  file.Harden();
  sqlite3_exec(file.db_, "PRAGMA cell_size_check=ON", nullptr, nullptr, nullptr);
  PrefKeySet bad;
  for (const char* sql :
       {"SELECT key, type, value FROM prefs ORDER BY key", "SELECT key, type, value FROM prefs ORDER BY key DESC"}) {
    const int rc = ForEachRow(file.db_, sql, [&](sqlite3_stmt* row) {
      std::string key, problem;
      PrefValue value;
      if (ReadRow(row, &key, &value, &problem)) {
        salvage.values.emplace(std::move(key), PrefSlot{std::move(value), true});
      } else {
        bad.insert(ColumnText(row, 0));
      }
      return true;
    });
    if (rc != SQLITE_DONE) salvage.cutShort = true;
  }
  salvage.unreadable = static_cast<int>(bad.size());
  return salvage;
}

PrefsFile::~PrefsFile() {
  sqlite3_finalize(upsert_);
  sqlite3_finalize(upsertMany_);
  sqlite3_finalize(erase_);
  sqlite3_finalize(clear_);
  sqlite3_close_v2(db_);
}

PrefsFileResult PrefsFile::Configure() {
  sqlite3_extended_result_codes(db_, 1);
  // Another program (a backup, the sqlite3 shell) may hold the file for a moment.
  sqlite3_busy_timeout(db_, kOpenWaitMilliseconds);
  Harden();
  // A rollback journal with synchronous=FULL: a commit is durable once it returns, and a kill at
  // any moment leaves a hot journal that the next open rolls back, so every key keeps its old or
  // its new value. WAL would buy nothing here (one writer committing every few seconds at most)
  // and would add -wal and -shm files that must always travel with the database.
  for (const char* pragma : {"PRAGMA journal_mode=DELETE", "PRAGMA synchronous=FULL", "PRAGMA cell_size_check=ON"}) {
    if (const int rc = sqlite3_exec(db_, pragma, nullptr, nullptr, nullptr); rc != SQLITE_OK) return OpenError(rc);
  }
  return {};
}

// The file comes from outside the game: it must not get SQLite to run anything but our own
// statements, nor let a statement of ours damage it further.
void PrefsFile::Harden() {
  sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
}

PrefsFileResult PrefsFile::CheckIntegrity() {
  std::string first;
  int rows = 0;
  const int rc = ForEachRow(db_, "PRAGMA quick_check", [&](sqlite3_stmt* row) {
    if (rows++ == 0) first = ColumnText(row, 0);
    return true;
  });
  if (rc != SQLITE_DONE) return OpenError(rc);
  if (rows != 1 || first != "ok") return Damaged("quick_check: " + first);
  return {};
}

PrefsFileResult PrefsFile::CheckSchema() {
  int rows = 0;
  bool ours = true;
  int rc = ForEachRow(db_, "SELECT type, name, tbl_name, sql FROM sqlite_master", [&](sqlite3_stmt* row) {
    ++rows;
    ours = ours && ColumnText(row, 0) == "table" && ColumnText(row, 1) == "prefs" && ColumnText(row, 2) == "prefs" &&
           ColumnText(row, 3) == kCreateTable;
    return true;
  });
  if (rc != SQLITE_DONE) return OpenError(rc);
  if (rows == 0) {
    // A new (or empty) file.
    rc = sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr);
    return rc == SQLITE_OK ? PrefsFileResult{} : OpenError(rc);
  }
  if (rows != 1 || !ours) return Damaged("its tables are not the game's");
  return {};
}

PrefsFileResult PrefsFile::ReadAll(PrefMap* values) {
  std::string problem;
  const int rc = ForEachRow(db_, "SELECT key, type, value FROM prefs", [&](sqlite3_stmt* row) {
    std::string key;
    PrefValue value;
    if (!ReadRow(row, &key, &value, &problem)) return false;
    const size_t before = values->size();
    // Rows come in key order, so the end is the right hint.
    values->emplace_hint(values->end(), std::move(key), PrefSlot{std::move(value), false});
    if (values->size() == before) problem = "a key appears twice";
    return problem.empty();
  });
  if (!problem.empty()) return Damaged(problem);
  if (rc != SQLITE_DONE) return OpenError(rc);
  return {};
}

PrefsFileResult PrefsFile::Prepare() {
  std::string many = "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?, ?, ?)";
  for (int row = 1; row < kRowsPerInsert; ++row) many += ", (?, ?, ?)";
  const struct {
    sqlite3_stmt** statement;
    const char* sql;
  } statements[] = {
      {&upsert_, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?, ?, ?)"},
      {&upsertMany_, many.c_str()},
      {&erase_, "DELETE FROM prefs WHERE key = ?"},
      {&clear_, "DELETE FROM prefs"},
  };
  for (const auto& s : statements) {
    const int rc = sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.statement, nullptr);
    if (rc != SQLITE_OK) return OpenError(rc);
  }
  return {};
}

PrefsFileResult PrefsFile::Commit(const PrefMap& values, const PrefKeySet& deleted, bool clearFirst) {
  int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  const auto step = [&](sqlite3_stmt* statement) {
    if (rc == SQLITE_OK) {
      rc = sqlite3_step(statement);
      if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    sqlite3_reset(statement);
  };
  std::vector<PrefMap::const_iterator> rows;
  for (auto it = values.begin(); it != values.end(); ++it) {
    if (it->second.changed) rows.push_back(it);
  }
  // When every key changed, the rows to write are the whole table, and every other row in the
  // file is a deleted key. Emptying the table and filling it in key order (SQLite then appends
  // at the right edge of the b-tree) is much cheaper than replacing the rows one by one.
  if (clearFirst || rows.size() == values.size()) {
    step(clear_);
  } else {
    for (auto key = deleted.begin(); rc == SQLITE_OK && key != deleted.end(); ++key) {
      rc = BindText(erase_, 1, *key);
      step(erase_);
    }
  }
  // Full statements of kRowsPerInsert rows, then the rest one by one.
  size_t next = 0;
  for (; rc == SQLITE_OK && next + kRowsPerInsert <= rows.size(); next += kRowsPerInsert) {
    for (int row = 0; rc == SQLITE_OK && row < kRowsPerInsert; ++row) {
      const auto& entry = *rows[next + static_cast<size_t>(row)];
      rc = BindRow(upsertMany_, 3 * row + 1, entry.first, entry.second.value);
    }
    step(upsertMany_);
  }
  for (; rc == SQLITE_OK && next < rows.size(); ++next) {
    rc = BindRow(upsert_, 1, rows[next]->first, rows[next]->second.value);
    step(upsert_);
  }
  if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) return {};
  PrefsFileResult result = WriteError(rc);
  if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  return result;
}

PrefsFileResult PrefsFile::OpenError(int rc) const {
  return {IsEnvironmentError(rc) ? PrefsFileStatus::Failed : PrefsFileStatus::Damaged, Describe(db_, rc)};
}

// While writing, only SQLite's own verdict of corruption condemns the file: a constraint or size
// error would come from our side, and setting a good file aside for it would lose it.
PrefsFileResult PrefsFile::WriteError(int rc) const {
  const int primary = rc & 0xff;
  const bool damaged = primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
  return {damaged ? PrefsFileStatus::Damaged : PrefsFileStatus::Failed, Describe(db_, rc)};
}

}  // namespace ks
