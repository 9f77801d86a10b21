#pragma once
// input.json in the config directory: the player's bindings, so a settings screen can remap
// them. The reader is strict and bounded; the writer replaces the file atomically.
//
//   { "version": 1,
//     "controls": {
//       "Horn": { "bindings": ["key:H", "pad:Y"], "gravity": 1000, "sensitivity": 1000,
//                 "deadZone": 0.2, "pointerScale": 1, "snap": false },
//       ... } }
//
// A control or field left out keeps its default. An unknown control, field or binding name is
// logged and ignored (an unknown binding leaves its slot empty, so slot numbers stay put). A
// file that is too large, not JSON, of the wrong shape or with a value out of range is logged
// in one line and every control keeps its default.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/input/bindings.h"

namespace ks {

inline constexpr const char* kBindingsFileName = "input.json";
inline constexpr std::uintmax_t kMaxBindingsFileBytes = 64 * 1024;

// `defaults` with the file's settings applied. A missing file is not an error and logs nothing.
std::vector<Control> ReadBindingsFile(const std::filesystem::path& file, const std::vector<Control>& defaults,
                                      Log& log);

// Writes every control to `file` through a temporary file in the same folder, flushed to disk
// and renamed over the old one. On failure returns false with `error` set to a one-line reason.
bool WriteBindingsFile(const std::filesystem::path& file, const std::vector<Control>& controls, std::string* error);

}  // namespace ks
