#include "engine/prefs/prefs_store.h"

#include <cmath>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/same_bits.h"
#include "engine/prefs/damaged_file.h"
#include "engine/prefs/prefs_file.h"

namespace ks {

namespace {

// Bitwise for floats, so that writing -0 over 0 still counts as a change.
bool SameValue(const PrefValue& a, const PrefValue& b) {
  if (a.index() != b.index()) return false;
  if (const float* x = std::get_if<float>(&a)) return SameBits(*x, std::get<float>(b));
  return a == b;
}

}  // namespace

PrefsStore::PrefsStore(Log& log) : log_(log) {}

PrefsStore::~PrefsStore() = default;

bool PrefsStore::Open(const std::filesystem::path& file) {
  file_.reset();
  values_.clear();
  deleted_.clear();
  clearAll_ = false;
  dirty_ = false;
  faultReported_ = false;
  lastError_.clear();
  sinceAttempt_ = 0;
  detached_ = false;
  path_ = file;
  std::error_code ec;
  const bool existed = std::filesystem::exists(std::filesystem::symlink_status(file, ec));
  if (Connect(/*quiet=*/existed)) return true;
  if (existed) {
    // The file holds the player's progress, which this run could not read: counting on from
    // nothing and committing that later would overwrite it. The run plays on without the file.
    detached_ = true;
    log_.Error("Preferences in " + path_.string() + " could not be read (" + lastError_ +
               "); this run's progress will not be saved");
  }
  return false;
}

bool PrefsStore::Save() {
  sinceAttempt_ = 0;
  if (path_.empty()) {
    lastError_ = "no preferences file was opened";
    return false;
  }
  if (detached_) {
    lastError_ = "the file could not be read when the game started";
    return false;
  }
  if (!file_ && !Connect()) return false;
  if (!dirty_) return true;
  PrefsFileResult result = file_->Commit(values_, deleted_, clearAll_);
  if (result.status == PrefsFileStatus::Damaged) {
    // The file broke under us. Memory still holds every value, so all of them go to a fresh file.
    file_.reset();
    for (auto& entry : values_) entry.second.changed = true;
    const auto aside = SetAside(result.reason);
    if (!aside) return false;
    log_.Warning("Preferences file " + path_.string() + " was damaged (" + result.reason + "); moved it to " +
                 aside->string() + " and writing every value to a fresh one");
    if (!Connect()) return false;
    result = file_->Commit(values_, deleted_, clearAll_);
  }
  if (!result.ok()) {
    // Reopen on the next attempt: the connection may be stuck on a file that was moved or a
    // journal it could not roll back.
    file_.reset();
    ReportFault(result.reason);
    return false;
  }
  Committed();
  return true;
}

void PrefsStore::Committed() {
  for (auto& entry : values_) entry.second.changed = false;
  deleted_.clear();
  clearAll_ = false;
  dirty_ = false;
  faultReported_ = false;
  lastError_.clear();
}

void PrefsStore::Tick(double elapsedRealSeconds) {
  if (elapsedRealSeconds > 0) sinceAttempt_ += elapsedRealSeconds;
  if (path_.empty() || sinceAttempt_ < kAutoCommitSeconds) return;
  if (file_ && !dirty_) return;
  Save();
}

int PrefsStore::GetInt(std::string_view key, int def) const {
  const auto it = values_.find(key);
  const int* value = it == values_.end() ? nullptr : std::get_if<int>(&it->second.value);
  return value ? *value : def;
}

float PrefsStore::GetFloat(std::string_view key, float def) const {
  const auto it = values_.find(key);
  const float* value = it == values_.end() ? nullptr : std::get_if<float>(&it->second.value);
  return value ? *value : def;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view def) const {
  const auto it = values_.find(key);
  const std::string* value = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second.value);
  return value ? *value : std::string(def);
}

void PrefsStore::SetInt(std::string_view key, int value) { Set(key, value); }

void PrefsStore::SetFloat(std::string_view key, float value) {
  // SQLite stores a NaN as NULL, which the file's NOT NULL would then refuse on every commit.
  if (std::isnan(value)) {
    log_.Warning("Preference " + std::string(key) + " was not set: NaN cannot be stored");
    return;
  }
  Set(key, value);
}

void PrefsStore::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

bool PrefsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PrefsStore::DeleteKey(std::string_view key) {
  const auto it = values_.find(key);
  if (it == values_.end()) return;
  // Deletes are committed before writes, so setting the key again before the commit still wins.
  if (!clearAll_) deleted_.insert(it->first);
  values_.erase(it);
  dirty_ = true;
}

void PrefsStore::DeleteAll() {
  values_.clear();
  deleted_.clear();
  clearAll_ = true;
  dirty_ = true;
}

std::vector<PrefEntry> PrefsStore::Entries() const {
  std::vector<PrefEntry> entries;
  entries.reserve(values_.size());
  for (const auto& [key, slot] : values_) {
    PrefEntry& entry = entries.emplace_back();
    entry.key = key;
    entry.type = TypeOf(slot.value);
    if (const int* number = std::get_if<int>(&slot.value)) entry.intValue = *number;
    if (const float* real = std::get_if<float>(&slot.value)) entry.floatValue = *real;
    if (const std::string* text = std::get_if<std::string>(&slot.value)) entry.stringValue = *text;
  }
  return entries;
}

void PrefsStore::Set(std::string_view key, PrefValue value) {
  if (key.empty()) throw std::invalid_argument("a preference key cannot be empty");
  auto it = values_.lower_bound(key);
  if (it != values_.end() && it->first == key) {
    // Games often write the same value every frame; that must not keep the file busy.
    if (SameValue(it->second.value, value)) return;
    it->second.value = std::move(value);
    it->second.changed = true;
  } else {
    values_.emplace_hint(it, std::string(key), PrefSlot{std::move(value), true});
  }
  dirty_ = true;
}

// Opens the file and lays its keys under the changes made since the last commit: a late open
// (after the file could not be opened at first) must neither lose the file's keys nor undo what
// the game has set or deleted meanwhile.
bool PrefsStore::Connect(bool quiet) {
  PrefMap loaded;
  PrefsFileResult result = PrefsFile::Open(path_, &file_, &loaded);
  bool salvaged = false;
  if (result.status == PrefsFileStatus::Damaged) {
    const auto aside = SetAside(result.reason);
    if (!aside) return false;
    PrefsSalvage salvage = PrefsFile::Salvage(*aside);
    log_.Warning("Preferences file " + path_.string() + " was damaged (" + result.reason + "); moved it to " +
                 aside->string() + " and starting fresh with the " + std::to_string(salvage.values.size()) +
                 " keys that read cleanly (" + std::to_string(salvage.unreadable) + " unreadable" +
                 (salvage.cutShort ? ", and any past the damage lost)" : ")"));
    // Under whatever the game set meanwhile, like the keys of a file that opens.
    for (auto& [key, slot] : salvage.values) {
      if (clearAll_ || deleted_.contains(key) || values_.contains(key)) continue;
      values_.emplace(key, std::move(slot));
      salvaged = dirty_ = true;
    }
    result = PrefsFile::Open(path_, &file_, &loaded);
  }
  if (!result.ok()) {
    if (quiet)
      lastError_ = result.reason;
    else
      ReportFault(result.reason);
    return false;
  }
  if (!dirty_ && values_.empty()) {
    values_ = std::move(loaded);
  } else if (!clearAll_) {
    for (auto& [key, slot] : loaded) {
      if (deleted_.contains(key)) continue;
      const auto it = values_.find(key);
      if (it == values_.end()) {
        values_.emplace(key, std::move(slot));
      } else if (!it->second.changed) {
        it->second = std::move(slot);
      }
    }
  }
  // What was saved from the damaged file is in the fresh one at once.
  if (salvaged) Save();
  return true;
}

std::optional<std::filesystem::path> PrefsStore::SetAside(const std::string& damage) {
  std::string error;
  auto aside = SetAsideDamagedFile(path_, &error);
  if (!aside) ReportFault("the file is damaged (" + damage + ") and could not be moved aside: " + error);
  return aside;
}

// One line per fault, not one per retry: a full disk would otherwise fill the log every two
// seconds. The next successful commit re-arms it.
void PrefsStore::ReportFault(const std::string& reason) {
  lastError_ = reason;
  if (faultReported_) return;
  faultReported_ = true;
  log_.Error("Preferences could not be saved to " + path_.string() + ": " + reason +
             "; keeping them in memory and retrying");
}

}  // namespace ks
