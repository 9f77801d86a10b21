#pragma once
// The watch-videos panel: six tiers, each paying its coins once its number of videos is watched
// (1 → 50, 2 → 150, 3 → 250, 4 → 500, 5 → 1000, 10 → 5000), each with its persisted count. A
// tier's Watch button selects the tier (`WatchVideoAd`) and asks for a video as reward kind 7,
// which the dispatcher pays here (`WatchVideoCompleted`).
#include <array>

#include "engine/core/ref.h"
#include "engine/core/run_static.h"
#include "engine/scene/component.h"

namespace ks {

class Text;

class WatchVideoStore : public Component {
 public:
  static constexpr int kRewardKind = 7;
  struct Tier {
    int videos;
    int coins;
  };
  static constexpr std::array<Tier, 6> kTiers{{{1, 50}, {2, 150}, {3, 250}, {4, 500}, {5, 1000}, {10, 5000}}};

  Ref<Text> watchVideo1, watchVideo2, watchVideo3, watchVideo4, watchVideo5, watchVideo10;
  // Videos watched toward each tier (copies of the stored counts).
  static inline RunStatic<int> wV1{0}, wV2{0}, wV3{0}, wV4{0}, wV5{0}, wV10{0};
  static inline RunStatic<WatchVideoStore*> _instance{nullptr};

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

  // Selects tier a (1, 2, 3, 4, 5 or 10); any other value changes nothing.
  void WatchVideoAd(int a);
  // One more video toward the selected tier; pays once the tier has its videos.
  void WatchVideoCompleted();
  // Asks for a video for the selected tier.
  void ShowRewardedAd();
  // Reloads and shows the six counts ("3/5", no spaces).
  void Init_WatchVideos();

 private:
  // The tier's slot in kTiers, or −1.
  static int Slot(int tier);
  static RunStatic<int>& Counter(int slot);
  Ref<Text>& Label(int slot);
};

}  // namespace ks
