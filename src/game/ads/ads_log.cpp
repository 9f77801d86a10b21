#include "game/ads/ads_log.h"

#include <iostream>

#include "engine/scene/engine.h"
#include "game/ads/ad_mob_gp.h"
#include "game/ads/rewarded_ads_controller.h"
#include "game/rewards/data_gp.h"

namespace ks {

namespace {

Engine* AdsEngine() {
  if (RewardedAdsController* c = RewardedAdsController::Instance) return &c->engine();
  if (AdMob_GP* a = AdMob_GP::instance) return &a->engine();
  if (Data_GP* d = Data_GP::instance) return &d->engine();
  return nullptr;
}

}  // namespace

void AdsLog(std::string_view text) {
  if (Engine* engine = AdsEngine())
    engine->log().Info(text);
  else
    std::cerr << text << '\n';
}

}  // namespace ks
