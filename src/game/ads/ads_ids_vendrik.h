#pragma once
// The ad start-up configuration. For now only the two remote switches the drive reads before it
// asks for a banner; both stay off until the remote settings say otherwise, so a run that never
// reached them shows no banner.
#include "engine/core/run_static.h"
#include "engine/scene/component.h"

namespace ks {

class AdsIds_Vendrik : public Component {
 public:
  static inline RunStatic<bool> AdsStatus{false};   // ads on
  static inline RunStatic<bool> bannerView{false};  // the gameplay banner may be requested
};

}  // namespace ks
