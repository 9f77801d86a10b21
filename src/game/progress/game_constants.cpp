#include "game/progress/game_constants.h"

namespace ks {

std::string StoreDetailsUrl(std::string_view host, std::string_view packageName) {
  std::string url = "https://";
  url += host;
  url += "/store/apps/details?id=";
  url += packageName;
  return url;
}

void GameConstants::Configure(const StoreSettings& settings) {
  _PackageName = settings.packageName;
  _MoreApps = settings.moreAppsUrl;
  _RateUs = StoreDetailsUrl(settings.storeHost, settings.packageName);
  _PrivacyPolicy = settings.privacyPolicyUrl;
}

}  // namespace ks
