#include "game/rewards/screens/watch_video_store.h"

#include <string>

#include "engine/scene/game_object.h"
#include "engine/ui/text.h"
#include "game/ads/rewarded_ads_controller.h"
#include "game/progress/game_constants.h"
#include "game/progress/keys.h"
#include "game/rewards/data_gp.h"
#include "game/rewards/screens/paid_balance.h"

namespace ks {

int WatchVideoStore::Slot(int tier) {
  for (size_t slot = 0; slot < kTiers.size(); ++slot)
    if (kTiers[slot].videos == tier) return static_cast<int>(slot);
  return -1;
}

RunStatic<int>& WatchVideoStore::Counter(int slot) {
  std::array<RunStatic<int>*, 6> counters{&wV1, &wV2, &wV3, &wV4, &wV5, &wV10};
  return *counters[static_cast<size_t>(slot)];
}

Ref<Text>& WatchVideoStore::Label(int slot) {
  std::array<Ref<Text>*, 6> labels{&watchVideo1, &watchVideo2, &watchVideo3, &watchVideo4, &watchVideo5, &watchVideo10};
  return *labels[static_cast<size_t>(slot)];
}

void WatchVideoStore::Awake() {
  _instance = this;
  Data_GP::SetRewardHandler(
      kRewardKind, [this] { WatchVideoCompleted(); }, this);
}

void WatchVideoStore::OnEnable() { Init_WatchVideos(); }

void WatchVideoStore::OnDestroy() {
  if (_instance.get() == this) _instance = nullptr;
  Data_GP::ClearRewardHandler(kRewardKind, this);
}

void WatchVideoStore::WatchVideoAd(int a) {
  if (Slot(a) >= 0) GameConstants::watchVideoAdCount = a;
}

void WatchVideoStore::ShowRewardedAd() {
  Data_GP::AdType = kRewardKind;
  RewardedAdsController::ShowRewardedAd();
}

void WatchVideoStore::WatchVideoCompleted() {
  const int tier = GameConstants::watchVideoAdCount;
  const int slot = Slot(tier);
  if (slot < 0) return;
  RunStatic<int>& counter = Counter(slot);
  counter = StoredCount(engine(), keys::WatchVideo(tier)) + 1;
  // At least, not exactly: a count stored above the need still pays.
  if (counter >= kTiers[static_cast<size_t>(slot)].videos) {
    PayCoins(engine(), kTiers[static_cast<size_t>(slot)].coins);
    counter = 0;
  }
  StoreCount(engine(), keys::WatchVideo(tier), counter);
  Init_WatchVideos();
  ShowPaidBalance(engine(), /*inMenu=*/true);
}

void WatchVideoStore::Init_WatchVideos() {
  for (size_t slot = 0; slot < kTiers.size(); ++slot) {
    const int tier = kTiers[slot].videos;
    RunStatic<int>& counter = Counter(static_cast<int>(slot));
    counter = StoredCount(engine(), keys::WatchVideo(tier));
    if (Ref<Text>& label = Label(static_cast<int>(slot)))
      label->text = std::to_string(counter.get()) + "/" + std::to_string(tier);
  }
}

}  // namespace ks
