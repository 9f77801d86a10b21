#pragma once
// The store's watch-video offers: offer n (1-based everywhere: its button passes n, its count is
// stored under "GetWatchVideo" + n, its entries sit in slot n − 1 of the parallel arrays) needs
// `numberOfvideo` videos and then pays `reward` coins. Each video is asked for as reward kind 6
// and paid to the store that asked. The labels are rebuilt each time the store is shown, so a
// reopened store never shows a stale balance.
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/run_static.h"
#include "engine/scene/component.h"

namespace ks {

class Text;

class StoreScript : public Component {
 public:
  static constexpr int kRewardKind = 6;

  std::vector<int> numberOfvideo;
  std::vector<int> reward;
  std::vector<Ref<Text>> watchvideoCount;
  std::vector<Ref<Text>> rewardText;
  Ref<Text> money;     // the store's own balance
  Ref<Text> cashtext;  // the scene's header balance, when it has one
  int CurrentVideoNo = 0;
  int nextvideoNo = 1;

  // The store that was shown or asked last.
  static inline RunStatic<StoreScript*> instance{nullptr};

  void OnEnable() override;
  void OnDestroy() override;

  // Bound to offer n's Watch button.
  void ShowRewardedAd(int no);
  // The kind-6 payment: one more video toward the current offer; pays once it has enough.
  void WatchStatus();

  int offerCount() const { return static_cast<int>(numberOfvideo.size()); }

 private:
  void ShowOffer(int n);
  void ShowBalance();
};

}  // namespace ks
