#pragma once
// The Google AdMob adapter, banner part. Until the network is built in, the banner is a
// stand-in: a request "loads" at once and the adapter only keeps what would be on screen.
// Made once in the first scene; it survives every scene change.
#include "engine/core/run_static.h"
#include "engine/scene/component.h"

namespace ks {

class AdMob_GP : public Component {
 public:
  static inline RunStatic<AdMob_GP*> instance{nullptr};

  // A banner exists (requested and loaded), whether shown or hidden.
  static inline RunStatic<bool> bannerLoaded{false};
  static inline RunStatic<bool> bannerShown{false};
  // Banner requests made this run.
  static inline RunStatic<int> bannerRequests{0};

  // Replaces the current banner with a new one, shown once loaded.
  static void RequestBanner();
  // Hide or show the current banner; nothing happens without one.
  static void HideBanner();
  static void ActiveBanner();

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace ks
