#pragma once
// The daily-reward calendar: a window of seven day tiles that pops up when a prize is due, a
// Claim button and the claim event with the day claimed; what each day pays is the game's.
// It keeps "LastRewardTime" (ISO 8601 UTC) and "LastReward" (the day claimed); its timed
// rewards are switched off, so "TimedRewardsTime" is never written.
#include <array>
#include <string>

#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "packages/dailyrewards/reward_calendar.h"

namespace ks {

class Button;
class GameObject;
class Image;
class Text;

namespace dailyrewards::keys {
inline constexpr const char* LastRewardTime = "LastRewardTime";
inline constexpr const char* LastReward = "LastReward";
inline constexpr const char* TimedRewardsTime = "TimedRewardsTime";
}  // namespace dailyrewards::keys

class DailyRewards : public Component {
 public:
  struct DayTile {
    Ref<Image> face;
    Ref<GameObject> claimedMark;  // shown on the days of the run already claimed
  };
  struct Look {
    Vec4 past{0.16f, 0.5f, 0.3f, 1.0f};
    Vec4 today{1.0f, 0.76f, 0.12f, 1.0f};
    Vec4 later{0.22f, 0.26f, 0.36f, 1.0f};
  };

  Ref<GameObject> window;
  std::array<DayTile, dailyrewards::kDays> tiles;
  Ref<Button> claimButton;
  Ref<Button> closeButton;
  Ref<Text> statusText;
  Look look;
  bool openWhenDue = true;
  dailyrewards::Clock clock = dailyrewards::Clock::System();
  Event<int> onClaimPrize;  // the day claimed, 1–7

  void Start() override;
  void Update() override;

  void Open();
  void Close();
  // Pays today's prize (through onClaimPrize) when one is due; otherwise nothing.
  void Claim();
  // Reads the keys again and brings the tiles, the button and the status line up to date.
  void Refresh();
  const dailyrewards::DayDue& state() const { return state_; }

 private:
  dailyrewards::DayDue state_;
  int lastReward_ = 0;
  bool loggedDamage_ = false;
  float nextTick_ = 0.0f;
};

}  // namespace ks
