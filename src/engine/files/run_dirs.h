#pragma once
// The folders one run of the game uses, chosen once at start by the XDG base-directory rules:
// what the player keeps, what the player sets, what can be rebuilt, and the log. Every value the
// rules say to ignore (relative) or that cannot be written falls back to the rules' default with a
// note for the log; a cache or state folder that nothing can give is empty, and the game runs
// without it.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace ks {

struct RunDirs {
  std::filesystem::path data;    // preferences, records, analytics, the lock (always set on success)
  std::filesystem::path config;  // settings.json, input.json; only read at start, so not created
  std::filesystem::path cache;   // rebuildable: spoken voices, navigation meshes built here
  std::filesystem::path state;   // the log file
};

// Reads an environment variable; nullptr when it is unset.
using EnvLookup = std::function<const char*(const char*)>;
EnvLookup ProcessEnvironment();

// `dataDirOption` is --data-dir: when given, the data folder is exactly it and the cache and
// state folders are its "cache" and "state" subfolders, so a run keeps everything under it.
// Creates data, cache and state. Lines worth logging go to `notes`. Returns false (with `error`)
// only when no data folder can be had.
bool ResolveRunDirs(const std::filesystem::path& dataDirOption, const EnvLookup& env, RunDirs& dirs,
                    std::vector<std::string>& notes, std::string* error);

// A cache left in the data folder by an older game (`data`/`name`) moves to `cache`/`name`, or is
// removed when it cannot move (another disk, or a newer cache already there): caches are rebuilt
// on demand. Notes what it did.
void MoveOldCache(const RunDirs& dirs, const std::string& name, std::vector<std::string>& notes);

}  // namespace ks
