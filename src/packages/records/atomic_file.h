#pragma once
// Replacing a file so that a crash, a kill or a full disk leaves either the old bytes or the new
// ones, never a mix: the bytes go to a temporary file beside it, which is synced and renamed over
// the old one, and then the directory is synced so the rename itself survives a power cut.
#include <filesystem>
#include <string>
#include <string_view>

namespace ks {

// Writes `bytes` to `file`. On failure returns false with a one-line `error` (when given); the
// old file, if any, is untouched and no temporary file is left behind.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes, std::string* error);

}  // namespace ks
