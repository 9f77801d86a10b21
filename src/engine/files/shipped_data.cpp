#include "engine/files/shipped_data.h"

#include <system_error>

namespace ks {

std::filesystem::path ShippedDataDirFor(const std::filesystem::path& exe) {
  if (exe.empty()) return {};
  std::filesystem::path beside = exe.parent_path() / "data";
  std::error_code ec;
  if (std::filesystem::is_directory(beside, ec)) return beside;
  return (exe.parent_path() / KERBSIDE_SHIPPED_DATA_FROM_BIN).lexically_normal();
}

std::filesystem::path ShippedDataDir() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : ShippedDataDirFor(exe);
}

}  // namespace ks
