#pragma once
// Where the data baked by the build is read from (never written): `data/` beside the program in
// the build tree, `share/kerbside/` beside `bin/` once installed.
#include <filesystem>

namespace ks {

// The folder for the program at `exe`: `exe`'s folder/data when that exists, else
// the installed layout's share/kerbside found from `exe`'s folder. Empty for an empty `exe`.
std::filesystem::path ShippedDataDirFor(const std::filesystem::path& exe);

// ShippedDataDirFor the running program; empty when /proc/self/exe cannot be read.
std::filesystem::path ShippedDataDir();

}  // namespace ks
