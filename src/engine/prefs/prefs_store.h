#pragma once
// The game's persisted preferences: typed keys (32-bit int, float, string, case-sensitive) held
// in memory and committed to one SQLite file in batches, so a crash or a kill loses at most the
// last few seconds and never damages the file.
//
// Usage: construct with the log, Open() the file once, read and write freely (writes only touch
// memory), call Tick() every frame with real time and Save() at explicit save points (scene
// change, quit). The store never throws on a file problem and never crashes on a bad file:
//   - a damaged file is renamed to "<file>.damaged-<N>" with a warning, and a fresh one started
//     with every key that still reads cleanly from it;
//   - a file that cannot be created or written leaves every value in memory, still dirty; one
//     error line is logged, and Tick() retries every kAutoCommitSeconds until it works again;
//   - a file that exists but cannot be read at Open (after waiting up to kOpenWaitMilliseconds for
//     another program's lock) is left alone for the whole run: an error line says so, values
//     live in memory only and no commit is tried, so progress counted from nothing never
//     replaces the player's.
// Destroying the store does not save: what was not committed by then is dropped on purpose.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/pref_value.h"

namespace ks {

class Log;
class PrefsFile;

// The store's file inside the data directory; the game and `kerbside prefs` both use it.
inline constexpr const char* kPrefsFileName = "prefs.db";
// How long Tick() lets changes wait in memory before committing them.
inline constexpr double kAutoCommitSeconds = 2.0;

class PrefsStore {
 public:
  // `log` receives the store's warnings and errors and must outlive it.
  explicit PrefsStore(Log& log);
  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  // --- The file
  // Drops whatever is in memory, opens (or creates) `file` and reads every key. Returns false
  // when the file cannot be opened now; the store then runs in memory, retrying when there was
  // no file yet, detached from it when there was one. A store never opened is memory only.
  bool Open(const std::filesystem::path& file);
  // Commits every change since the last commit in one transaction. True once they are on disk.
  bool Save();
  // Call every frame with the real (unscaled) seconds since the last call; commits when dirty
  // and kAutoCommitSeconds have passed since the last attempt, Save() included.
  void Tick(double elapsedRealSeconds);
  // Some change is not yet committed.
  bool dirty() const { return dirty_; }
  // The file was there but unreadable at Open: this run never writes it.
  bool detached() const { return detached_; }
  // Why the last open or commit failed; empty once one succeeds.
  const std::string& lastError() const { return lastError_; }
  const std::filesystem::path& file() const { return path_; }

  // --- Values. Reading an absent key, or one holding another type, yields `def`.
  int GetInt(std::string_view key, int def = 0) const;
  float GetFloat(std::string_view key, float def = 0) const;
  std::string GetString(std::string_view key, std::string_view def = "") const;
  // A set replaces the key whatever type it held. Keys are non-empty (std::invalid_argument
  // otherwise). A NaN float cannot be stored: it is refused with a warning.
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();
  // Every key, sorted by its bytes.
  std::vector<PrefEntry> Entries() const;

 private:
  void Set(std::string_view key, PrefValue value);
  void Committed();
  // Opens the file; `quiet` leaves the failure's line to the caller.
  bool Connect(bool quiet = false);
  std::optional<std::filesystem::path> SetAside(const std::string& damage);
  void ReportFault(const std::string& reason);

  Log& log_;
  std::filesystem::path path_;
  std::unique_ptr<PrefsFile> file_;
  PrefMap values_;         // the truth while running; slots remember whether they changed
  PrefKeySet deleted_;     // keys deleted since the last commit
  bool clearAll_ = false;  // DeleteAll() since the last commit
  bool dirty_ = false;
  bool faultReported_ = false;
  bool detached_ = false;
  double sinceAttempt_ = 0;
  std::string lastError_;
};

}  // namespace ks
