#include "engine/files/run_dirs.h"

#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <system_error>

#include "engine/files/data_paths.h"

namespace ks {

namespace {

constexpr const char* kAppDirName = "kerbside";

struct BaseRule {
  const char* variable;      // XDG_DATA_HOME, ...
  const char* homeFallback;  // relative to $HOME
  const char* what;          // for the notes
};

constexpr BaseRule kData{"XDG_DATA_HOME", ".local/share", "data"};
constexpr BaseRule kConfig{"XDG_CONFIG_HOME", ".config", "config"};
constexpr BaseRule kCache{"XDG_CACHE_HOME", ".cache", "cache"};
constexpr BaseRule kState{"XDG_STATE_HOME", ".local/state", "state"};

// Creates the folder and checks the game may write in it (root may write anywhere access() says
// yes to; a path under a file is refused for everyone).
bool Writable(const std::filesystem::path& dir, std::string* why) {
  if (!EnsureDirectory(dir, why)) return false;
  if (::access(dir.c_str(), W_OK | X_OK) != 0) {
    if (why) *why = "not writable";
    return false;
  }
  return true;
}

std::filesystem::path HomeDefault(const BaseRule& rule, const EnvLookup& env) {
  const char* home = env("HOME");
  if (!home || !*home || !std::filesystem::path(home).is_absolute()) return {};
  return std::filesystem::path(home) / rule.homeFallback / kAppDirName;
}

// The rule's folder: the variable's (when absolute, and writable if `mustWrite`), else the
// default under $HOME (likewise), else empty. Unset and empty values are the rules' normal way
// of asking for the default and are not noted.
std::filesystem::path Resolve(const BaseRule& rule, const EnvLookup& env, bool mustWrite,
                              std::vector<std::string>& notes) {
  std::filesystem::path fallback = HomeDefault(rule, env);
  if (const char* value = env(rule.variable); value && *value) {
    const std::filesystem::path base(value);
    std::string why;
    if (!base.is_absolute()) {
      notes.push_back(std::string(rule.variable) + " is relative (" + value + "), ignored; the " + rule.what +
                      " folder is " + (fallback.empty() ? std::string("none") : fallback.string()));
    } else if (!mustWrite || Writable(base / kAppDirName, &why)) {
      return base / kAppDirName;
    } else {
      notes.push_back(std::string("cannot use ") + rule.variable + " (" + (base / kAppDirName).string() + ": " + why +
                      "); the " + rule.what + " folder is " +
                      (fallback.empty() ? std::string("none") : fallback.string()));
    }
  }
  if (fallback.empty()) return {};
  if (std::string why; mustWrite && !Writable(fallback, &why)) {
    notes.push_back("cannot use the " + std::string(rule.what) + " folder " + fallback.string() + ": " + why);
    return {};
  }
  return fallback;
}

// A cache or state folder under --data-dir; empty (with a note) when it cannot be made.
std::filesystem::path Under(const std::filesystem::path& dataDir, const char* name, std::vector<std::string>& notes) {
  std::filesystem::path dir = dataDir / name;
  if (std::string why; !Writable(dir, &why)) {
    notes.push_back("cannot use the " + std::string(name) + " folder " + dir.string() + ": " + why);
    return {};
  }
  return dir;
}

}  // namespace

EnvLookup ProcessEnvironment() {
  return [](const char* name) -> const char* { return std::getenv(name); };
}

bool ResolveRunDirs(const std::filesystem::path& dataDirOption, const EnvLookup& env, RunDirs& dirs,
                    std::vector<std::string>& notes, std::string* error) {
  dirs = {};
  dirs.config = Resolve(kConfig, env, /*mustWrite=*/false, notes);
  if (!dataDirOption.empty()) {
    if (std::string why; !EnsureDirectory(dataDirOption, &why)) {
      if (error) *error = "cannot use the data directory " + dataDirOption.string() + ": " + why;
      return false;
    }
    dirs.data = dataDirOption;
    dirs.cache = Under(dataDirOption, "cache", notes);
    dirs.state = Under(dataDirOption, "state", notes);
    return true;
  }
  dirs.data = Resolve(kData, env, /*mustWrite=*/true, notes);
  if (dirs.data.empty()) {
    if (error) *error = "no data directory: set HOME or XDG_DATA_HOME, or pass --data-dir";
    return false;
  }
  dirs.cache = Resolve(kCache, env, /*mustWrite=*/true, notes);
  dirs.state = Resolve(kState, env, /*mustWrite=*/true, notes);
  return true;
}

void MoveOldCache(const RunDirs& dirs, const std::string& name, std::vector<std::string>& notes) {
  const std::filesystem::path old = dirs.data / name;
  std::error_code ec;
  if (dirs.cache.empty() || !std::filesystem::exists(old, ec)) return;
  const std::filesystem::path target = dirs.cache / name;
  if (!std::filesystem::exists(target, ec)) {
    std::filesystem::rename(old, target, ec);
    if (!ec) {
      notes.push_back("moved the old cache " + old.string() + " to " + target.string());
      return;
    }
  }
  std::filesystem::remove_all(old, ec);
  notes.push_back(ec ? "cannot remove the old cache " + old.string() + ": " + ec.message()
                     : "removed the old cache " + old.string());
}

}  // namespace ks
