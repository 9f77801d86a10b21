#pragma once
// The persistent-data directory the record files live in: the directory of the preferences file,
// so records and preferences always sit side by side (the program's --data-dir, or the default).
#include <filesystem>

namespace ks {

class Engine;

// Empty when the run keeps its preferences in memory only: then there is nowhere to keep a
// record either, and the holders say so instead of writing into the working directory.
std::filesystem::path PersistentDataPath(const Engine& engine);

}  // namespace ks
