/*
 * Drives the banner through its static calls and checks the loaded and shown flags, the request
 * count and the log. Those statics outlive an Engine, so the second test also checks that a new
 * run begins with them at their defaults.
 */
#include "game/ads/ad_mob_gp.h"

#include <gtest/gtest.h>

#include "engine/scene/engine.h"
#include "game/ads/ads_ids_vendrik.h"

namespace ks {
namespace {

TEST(AdMob_GP, HideAndShowNeedABannerFirst) {
  Engine engine;
  engine.CreateObject("AdMob_GP").AddComponent<AdMob_GP>();
  // With no banner requested yet, hiding and showing must leave both flags false.
  AdMob_GP::HideBanner();
  AdMob_GP::ActiveBanner();
  EXPECT_FALSE(AdMob_GP::bannerLoaded);
  EXPECT_FALSE(AdMob_GP::bannerShown);

  AdMob_GP::RequestBanner();
  EXPECT_TRUE(AdMob_GP::bannerShown);
  EXPECT_TRUE(engine.log().Contains("HandleAdLoaded event received."));
  AdMob_GP::HideBanner();
  EXPECT_FALSE(AdMob_GP::bannerShown);
  EXPECT_TRUE(AdMob_GP::bannerLoaded);
  AdMob_GP::ActiveBanner();
  EXPECT_TRUE(AdMob_GP::bannerShown);

  // A new request replaces the banner: still one banner, shown, and counted.
  AdMob_GP::HideBanner();
  AdMob_GP::RequestBanner();
  EXPECT_TRUE(AdMob_GP::bannerShown);
  EXPECT_EQ(AdMob_GP::bannerRequests.get(), 2);
}

TEST(AdMob_GP, ANewRunStartsWithoutBannerAndWithTheSwitchesOff) {
  {
    // The inner scope destroys the first engine before the second is built, as two runs in one
    // process would.
    Engine first;
    AdsIds_Vendrik::AdsStatus = true;
    AdsIds_Vendrik::bannerView = true;
    AdMob_GP::RequestBanner();
  }
  Engine second;
  EXPECT_FALSE(AdsIds_Vendrik::AdsStatus);
  EXPECT_FALSE(AdsIds_Vendrik::bannerView);
  EXPECT_FALSE(AdMob_GP::bannerLoaded);
  EXPECT_FALSE(AdMob_GP::bannerShown);
  EXPECT_EQ(AdMob_GP::bannerRequests.get(), 0);
}

}  // namespace
}  // namespace ks
