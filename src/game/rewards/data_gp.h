#pragma once
// The reward dispatcher: a finished rewarded video pays the benefit of the pending reward kind
// `AdType` by calling back the screen that asked for it. The screens live in other game
// folders, so each one registers its payment here while it is alive:
//   Awake:     Data_GP::SetRewardHandler(3, [this] { RepairCompleteOnVideo(); }, this);
//   OnDestroy: Data_GP::ClearRewardHandler(3, this);
// Kinds: 2 vehicle-selection coins, 3 repair, 4 refuel, 5 double reward, 6 store offer, 7 the
// watch-videos tiers; any other kind pays nothing. Made once in the first scene; it survives
// every scene change.
#include <array>
#include <functional>

#include "engine/core/run_static.h"
#include "engine/scene/component.h"

namespace ks {

class Data_GP : public Component {
 public:
  static constexpr int kFirstKind = 2;
  static constexpr int kLastKind = 7;

  // The pending reward kind; every asking screen sets it anew (it is not cleared on payment).
  static inline RunStatic<int> AdType{0};
  static inline RunStatic<Data_GP*> instance{nullptr};

  // Pays the benefit of the current `AdType` (called by the ad side when a video has earned it).
  static void RewardedAdWatched();

  // `owner` identifies the registering screen, so a screen going away clears only its own
  // handler, never the one a newer copy of the screen (a reloaded scene) has set since.
  // A kind outside 2–7 is a programming error (std::invalid_argument).
  static void SetRewardHandler(int kind, std::function<void()> handler, const void* owner = nullptr);
  // Without an owner the kind's handler is cleared whoever set it. Kinds outside 2–7 hold none.
  static void ClearRewardHandler(int kind, const void* owner = nullptr);
  static bool HasRewardHandler(int kind);

  void Awake() override;
  void OnDestroy() override;

 private:
  struct Handler {
    std::function<void()> pay;
    const void* owner = nullptr;
  };
  static inline RunStatic<std::array<Handler, kLastKind + 1>> handlers_{};
};

}  // namespace ks
