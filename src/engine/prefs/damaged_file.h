#pragma once
// Setting a damaged preferences file aside, so the game can start fresh without losing what was
// there: a person (or a later version of the game) may still recover it.
#include <filesystem>
#include <optional>
#include <string>

namespace ks {

// Renames `file` to "<file>.damaged-<N>" with N the first free number from 1; an earlier copy is
// never overwritten. SQLite's journal, when there is one, is renamed along with it, since the
// copy may need it to be read. Returns the new path, or nothing with `error` set.
std::optional<std::filesystem::path> SetAsideDamagedFile(const std::filesystem::path& file, std::string* error);

}  // namespace ks
