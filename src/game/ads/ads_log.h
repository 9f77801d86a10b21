#pragma once
// The ad side's operations are class-wide, so their log lines go to the run of whichever ad
// service component is alive (the rewarded-video controller, the AdMob adapter, the reward
// dispatcher); with none alive they go to standard error.
#include <string_view>

namespace ks {

void AdsLog(std::string_view text);

}  // namespace ks
