/*
 * Starts from the default StoreSettings and lets a small JSON file replace single string fields;
 * each early return hands back those defaults.
 */
#include "app/settings_file.h"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

namespace ks {

namespace {
constexpr std::uintmax_t kMaxSettingsBytes = 64 * 1024;

// Leaves `out` alone when the key is absent, not a string or empty, so one bad field does not
// spoil the others.
void Take(const nlohmann::json& object, const char* name, std::string& out) {
  auto it = object.find(name);
  if (it != object.end() && it->is_string() && !it->get_ref<const std::string&>().empty()) out = it->get<std::string>();
}
}  // namespace

StoreSettings ReadStoreSettings(const std::filesystem::path& file, Log& log) {
  StoreSettings settings;
  // The overloads taking ec report failure through it instead of throwing, so a path that cannot
  // be examined counts as no file.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return settings;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec || size > kMaxSettingsBytes) {
    log.Warning("Settings file " + file.string() + " is too large to read; using the defaults");
    return settings;
  }
  std::ifstream in(file, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // With exceptions off, a syntax error or empty text yields a discarded value.
  const nlohmann::json root = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded() || !root.is_object()) {
    log.Warning("Settings file " + file.string() + " is not a JSON object; using the defaults");
    return settings;
  }
  if (auto store = root.find("store"); store != root.end() && store->is_object()) {
    Take(*store, "packageName", settings.packageName);
    Take(*store, "host", settings.storeHost);
    Take(*store, "moreAppsUrl", settings.moreAppsUrl);
  }
  return settings;
}

}  // namespace ks
