#include "packages/dailyrewards/daily_rewards.h"

#include <cstdio>

#include "engine/platform/preferences.h"
#include "engine/scene/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace ks {

namespace {

std::string TimeLeftText(std::chrono::seconds left) {
  const long s = std::max<long>(0, static_cast<long>(left.count()));
  char out[64];
  std::snprintf(out, sizeof out, "Next prize in %02ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
  return out;
}

}  // namespace

void DailyRewards::Start() {
  Refresh();
  if (window) window->SetActive(openWhenDue && state_.due);
}

void DailyRewards::Update() {
  // The countdown only moves once a second; nothing is read while the window is closed.
  if (!window || !window->activeInHierarchy() || state_.due) return;
  nextTick_ -= engine().time().unscaledDeltaTime;
  if (nextTick_ > 0.0f) return;
  nextTick_ = 1.0f;
  Refresh();
}

void DailyRewards::Open() {
  Refresh();
  if (window) window->SetActive(true);
}

void DailyRewards::Close() {
  if (window) window->SetActive(false);
}

void DailyRewards::Refresh() {
  const Preferences* prefs = engine().Get<Preferences>();
  const std::string last = prefs ? prefs->GetString(dailyrewards::keys::LastRewardTime) : std::string();
  lastReward_ = prefs ? prefs->GetInt(dailyrewards::keys::LastReward) : 0;
  state_ = dailyrewards::Evaluate(last, lastReward_, clock);
  if (state_.damaged && !loggedDamage_) {
    loggedDamage_ = true;
    engine().log().Warning("DailyRewards: the stored last reward makes no sense; starting again at day 1");
  }
  // Days of the current run: claimed before today's (or, when none is due, up to the last one).
  const int claimedUpTo = state_.due ? state_.day - 1 : lastReward_;
  const int today = state_.due ? state_.day : 0;
  for (int i = 0; i < dailyrewards::kDays; ++i) {
    const int day = i + 1;
    DayTile& tile = tiles[static_cast<size_t>(i)];
    if (tile.face) tile.face->color = day == today ? look.today : day <= claimedUpTo ? look.past : look.later;
    if (tile.claimedMark) tile.claimedMark->SetActive(day <= claimedUpTo);
  }
  if (claimButton) {
    claimButton->interactable = state_.due;
    claimButton->gameObject().SetActive(state_.due);
  }
  if (statusText)
    statusText->text =
        state_.due ? "Day " + std::to_string(state_.day) + " prize is ready" : TimeLeftText(state_.timeLeft);
}

void DailyRewards::Claim() {
  Refresh();
  if (!state_.due) return;
  const int day = state_.day;
  if (Preferences* prefs = engine().Get<Preferences>()) {
    prefs->SetString(dailyrewards::keys::LastRewardTime, dailyrewards::FormatIsoUtc(clock.now()));
    prefs->SetInt(dailyrewards::keys::LastReward, day);
  }
  Refresh();
  onClaimPrize.Invoke(day);
}

}  // namespace ks
