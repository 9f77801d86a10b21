#pragma once
// settings.json in the config directory: settings that are not the game's own keys. Today it
// holds where the store links and the privacy policy point and whether rewarded videos play
// ("ads": {"rewardedVideos": false} turns them off); a missing file means the defaults.
#include <filesystem>

#include "engine/core/log.h"
#include "game/frontend/accessibility.h"
#include "game/progress/game_constants.h"

namespace ks {

inline constexpr const char* kSettingsFileName = "settings.json";

// Reads `file`; anything missing, unreadable or malformed keeps its default (a malformed file or
// member is logged, naming both). Addresses other than https or http are refused the same way.
// Files larger than 64 KiB are not read.
StoreSettings ReadStoreSettings(const std::filesystem::path& file, Log& log);

struct AdsSettings {
  bool rewardedVideos = true;
};
AdsSettings ReadAdsSettings(const std::filesystem::path& file, Log& log);

// "audio": {"subtitles"}, "display": {"colourBlindPalette", "reducedCameraShake", "uiScale"
// (percent, 75 to 200)}, "game": {"holdToPress", "rumble"}; a member of the wrong type or out of
// range keeps its default with a line naming the file and the member.
AccessibilitySettings ReadAccessibilitySettings(const std::filesystem::path& file, Log& log);

}  // namespace ks
