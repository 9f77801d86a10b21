#pragma once
// Where the game keeps its files: the data directory (preferences, records, caches) and the
// config directory (settings that are not the game's own keys), following the XDG base rules.
#include <filesystem>
#include <string>

namespace ks {

// $XDG_DATA_HOME/kerbside, else $HOME/.local/share/kerbside. Empty when neither variable gives a
// usable base, so the caller can say so instead of writing into the working directory.
std::filesystem::path DefaultDataDir();

// $XDG_CONFIG_HOME/kerbside, else $HOME/.config/kerbside; empty like DefaultDataDir.
std::filesystem::path DefaultConfigDir();

// Creates `dir` and its missing parents. On failure returns false and, when `error` is given,
// sets it to a one-line reason.
bool EnsureDirectory(const std::filesystem::path& dir, std::string* error);

}  // namespace ks
