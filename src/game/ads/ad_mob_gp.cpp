#include "game/ads/ad_mob_gp.h"

#include "engine/scene/engine.h"
#include "game/ads/ads_log.h"

namespace ks {

void AdMob_GP::RequestBanner() {
  bannerRequests = bannerRequests + 1;
  bannerLoaded = true;
  bannerShown = true;
  AdsLog("HandleAdLoaded event received.");
}

void AdMob_GP::HideBanner() {
  if (!bannerLoaded || !bannerShown) return;
  bannerShown = false;
  AdsLog("Banner hidden");
}

void AdMob_GP::ActiveBanner() {
  if (!bannerLoaded || bannerShown) return;
  bannerShown = true;
  AdsLog("Banner shown");
}

void AdMob_GP::Awake() {
  if (instance.get() == nullptr) instance = this;
  engine().DontDestroyOnLoad(gameObject());
}

void AdMob_GP::OnDestroy() {
  if (instance.get() == this) instance = nullptr;
}

}  // namespace ks
