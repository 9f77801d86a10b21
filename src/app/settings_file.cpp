#include "app/settings_file.h"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

namespace ks {

namespace {
constexpr std::uintmax_t kMaxSettingsBytes = 64 * 1024;

void Take(const nlohmann::json& object, const char* name, std::string& out) {
  auto it = object.find(name);
  if (it != object.end() && it->is_string() && !it->get_ref<const std::string&>().empty()) out = it->get<std::string>();
}
// The file's object, or an empty one when it is missing, too large or malformed (logged).
nlohmann::json ReadRoot(const std::filesystem::path& file, Log& log) {
  const nlohmann::json none = nlohmann::json::object();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return none;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec || size > kMaxSettingsBytes) {
    log.Warning("Settings file " + file.string() + " is too large to read; using the defaults");
    return none;
  }
  std::ifstream in(file, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  nlohmann::json root = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded() || !root.is_object()) {
    log.Warning("Settings file " + file.string() + " is not a JSON object; using the defaults");
    return none;
  }
  return root;
}
}  // namespace

AdsSettings ReadAdsSettings(const std::filesystem::path& file, Log& log) {
  AdsSettings settings;
  const nlohmann::json root = ReadRoot(file, log);
  if (auto ads = root.find("ads"); ads != root.end() && ads->is_object()) {
    if (auto videos = ads->find("rewardedVideos"); videos != ads->end()) {
      if (videos->is_boolean())
        settings.rewardedVideos = videos->get<bool>();
      else
        log.Warning("Settings file " + file.string() + ": ads.rewardedVideos is not true or false; it stays on");
    }
  }
  return settings;
}

StoreSettings ReadStoreSettings(const std::filesystem::path& file, Log& log) {
  StoreSettings settings;
  const nlohmann::json root = ReadRoot(file, log);
  if (auto store = root.find("store"); store != root.end() && store->is_object()) {
    Take(*store, "packageName", settings.packageName);
    Take(*store, "host", settings.storeHost);
    Take(*store, "moreAppsUrl", settings.moreAppsUrl);
  }
  return settings;
}

}  // namespace ks
