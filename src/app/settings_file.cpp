#include "app/settings_file.h"

#include <cctype>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

namespace ks {

namespace {
constexpr std::uintmax_t kMaxSettingsBytes = 64 * 1024;

// The member's name as the file spells it, for log lines.
std::string Where(const std::filesystem::path& file, const char* name) {
  return "Settings file " + file.string() + ": store." + name;
}

// A non-empty string member; anything else keeps the default, with a line saying so.
bool Take(const nlohmann::json& object, const char* name, std::string& out, const std::filesystem::path& file,
          Log& log) {
  auto it = object.find(name);
  if (it == object.end()) return false;
  if (!it->is_string() || it->get_ref<const std::string&>().empty()) {
    log.Warning(Where(file, name) + " is not a text; using the default");
    return false;
  }
  out = it->get<std::string>();
  return true;
}

bool IsWebAddress(std::string_view address) {
  auto starts = [&](std::string_view scheme) {
    if (address.size() <= scheme.size()) return false;
    for (size_t i = 0; i < scheme.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(address[i])) != scheme[i]) return false;
    return true;
  };
  return starts("https://") || starts("http://");
}

// A web page's address: only https or http is taken.
void TakeAddress(const nlohmann::json& object, const char* name, std::string& out, const std::filesystem::path& file,
                 Log& log) {
  std::string address;
  if (!Take(object, name, address, file, log)) return;
  if (!IsWebAddress(address)) {
    log.Warning(Where(file, name) + " is not an https or http address; using the default");
    return;
  }
  out = address;
}
// The file's object, or an empty one when it is missing, too large or malformed (logged).
nlohmann::json ReadRoot(const std::filesystem::path& file, Log& log) {
  nlohmann::json none = nlohmann::json::object();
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

namespace {

// The area object `name` of the file, or nullptr (logged when present but not an object).
const nlohmann::json* Area(const nlohmann::json& root, const char* name, const std::filesystem::path& file, Log& log) {
  auto it = root.find(name);
  if (it == root.end()) return nullptr;
  if (!it->is_object()) {
    log.Warning("Settings file " + file.string() + ": " + name + " is not an object; using the defaults");
    return nullptr;
  }
  return &*it;
}

void TakeBool(const nlohmann::json* area, const char* areaName, const char* name, bool& out,
              const std::filesystem::path& file, Log& log) {
  if (!area) return;
  auto it = area->find(name);
  if (it == area->end()) return;
  if (it->is_boolean()) {
    out = it->get<bool>();
  } else {
    log.Warning("Settings file " + file.string() + ": " + areaName + "." + name +
                " is not true or false; using the default");
  }
}

// A whole number within [low, high]; anything else keeps the default.
void TakeInt(const nlohmann::json* area, const char* areaName, const char* name, int low, int high, int& out,
             const std::filesystem::path& file, Log& log) {
  if (!area) return;
  auto it = area->find(name);
  if (it == area->end()) return;
  if (it->is_number_integer() && it->get<int64_t>() >= low && it->get<int64_t>() <= high) {
    out = static_cast<int>(it->get<int64_t>());
  } else {
    log.Warning("Settings file " + file.string() + ": " + areaName + "." + name + " is not a whole number from " +
                std::to_string(low) + " to " + std::to_string(high) + "; using the default");
  }
}

}  // namespace

AccessibilitySettings ReadAccessibilitySettings(const std::filesystem::path& file, Log& log) {
  AccessibilitySettings settings;
  const nlohmann::json root = ReadRoot(file, log);
  const nlohmann::json* audio = Area(root, "audio", file, log);
  const nlohmann::json* display = Area(root, "display", file, log);
  const nlohmann::json* game = Area(root, "game", file, log);
  TakeBool(audio, "audio", "subtitles", settings.subtitles, file, log);
  TakeBool(display, "display", "colourBlindPalette", settings.colourBlindPalette, file, log);
  TakeBool(display, "display", "reducedCameraShake", settings.reducedCameraShake, file, log);
  TakeInt(display, "display", "uiScale", 75, 200, settings.uiScalePercent, file, log);
  TakeBool(game, "game", "holdToPress", settings.holdToPress, file, log);
  TakeBool(game, "game", "rumble", settings.rumble, file, log);
  return settings;
}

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
    Take(*store, "packageName", settings.packageName, file, log);
    Take(*store, "host", settings.storeHost, file, log);
    TakeAddress(*store, "moreAppsUrl", settings.moreAppsUrl, file, log);
    TakeAddress(*store, "privacyPolicyUrl", settings.privacyPolicyUrl, file, log);
  } else if (store != root.end()) {
    log.Warning("Settings file " + file.string() + ": store is not an object; using the defaults");
  }
  return settings;
}

}  // namespace ks
