#include "game/rewards/screens/store_script.h"

#include <string>

#include "engine/scene/engine.h"
#include "engine/ui/text.h"
#include "game/ads/rewarded_ads_controller.h"
#include "game/progress/keys.h"
#include "game/rewards/data_gp.h"
#include "game/rewards/screens/paid_balance.h"

namespace ks {

namespace {

template <class T>
T* At(std::vector<T>& list, int slot) {
  return slot >= 0 && slot < static_cast<int>(list.size()) ? &list[static_cast<size_t>(slot)] : nullptr;
}

}  // namespace

void StoreScript::OnEnable() {
  ShowBalance();
  nextvideoNo = 1;
  instance = this;
  for (int slot = 0; slot < offerCount(); ++slot, ++nextvideoNo) ShowOffer(nextvideoNo);
  for (int slot = 0; slot < static_cast<int>(reward.size()); ++slot)
    if (Ref<Text>* label = At(rewardText, slot); label && *label) (*label)->text = std::to_string(reward[slot]);
}

void StoreScript::OnDestroy() {
  if (instance.get() == this) instance = nullptr;
  Data_GP::ClearRewardHandler(kRewardKind, this);
}

void StoreScript::ShowRewardedAd(int no) {
  CurrentVideoNo = no;
  // The payment goes to the store that asked, whichever store was shown last.
  instance = this;
  Data_GP::SetRewardHandler(
      kRewardKind, [this] { WatchStatus(); }, this);
  Data_GP::AdType = kRewardKind;
  RewardedAdsController::ShowRewardedAd();
}

void StoreScript::WatchStatus() {
  const int n = CurrentVideoNo;
  if (n < 1 || n > offerCount() || n > static_cast<int>(reward.size())) {
    engine().log().Warning("Store offer " + std::to_string(n) + " does not exist");
    return;
  }
  const std::string key = keys::GetWatchVideo(n);
  int count = StoredCount(engine(), key) + 1;
  // At least, not exactly: a count stored above the need (an older layout) still pays.
  if (count >= numberOfvideo[static_cast<size_t>(n - 1)]) {
    PayCoins(engine(), reward[static_cast<size_t>(n - 1)]);
    count = 0;
  }
  StoreCount(engine(), key, count);
  ShowOffer(n);
  ShowBalance();
  ShowPaidBalance(engine(), /*inMenu=*/false);
}

void StoreScript::ShowOffer(int n) {
  Ref<Text>* label = At(watchvideoCount, n - 1);
  if (!label || !*label || n > offerCount()) return;
  (*label)->text = std::to_string(StoredCount(engine(), keys::GetWatchVideo(n))) + " / " +
                   std::to_string(numberOfvideo[static_cast<size_t>(n - 1)]);
}

void StoreScript::ShowBalance() {
  const std::string balance = std::to_string(Balance());
  if (money) money->text = balance;
  if (cashtext) cashtext->text = balance;
}

}  // namespace ks
