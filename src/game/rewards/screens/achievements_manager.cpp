#include "game/rewards/screens/achievements_manager.h"

#include <algorithm>
#include <string>

#include "engine/scene/engine.h"
#include "engine/ui/text.h"
#include "game/progress/keys.h"
#include "game/rewards/screens/paid_balance.h"

namespace ks {

namespace {

void Show(const Ref<GameObject>& o, bool shown) {
  if (o) o->SetActive(shown);
}

}  // namespace

void AchievementsManager::OnEnable() { Rebuild(); }

bool AchievementsManager::claimable(int i) const {
  return i >= 0 && i < kCount && StoredCount(engine(), keys::AchievementClaimed(i)) == 0 &&
         StoredCount(engine(), keys::AchievementAvailable(i)) == 1;
}

void AchievementsManager::Rebuild() {
  for (int n = 0; n < static_cast<int>(achievements.size()); ++n) {
    Achievements& row = achievements[static_cast<size_t>(n)];
    const bool claimed = StoredCount(engine(), keys::AchievementClaimed(n)) != 0;
    Show(row.claimedImage, claimed);
    const bool open = !claimed && claimable(n);
    Show(row.claimButton, open);
    canNotify = canNotify || open;
    ShowProgress(row, claimed);
  }
  Show(notification, canNotify);
  canNotify = false;
}

void AchievementsManager::ClaimAchievement(int i) {
  // A double press or a stale binding must not pay twice.
  if (!claimable(i) || i >= static_cast<int>(achievements.size())) {
    engine().log().Info("Achievement " + std::to_string(i) + " is not claimable");
    return;
  }
  StoreCount(engine(), keys::AchievementClaimed(i), 1);
  StoreCount(engine(), keys::AchievementAvailable(i), 0);
  PayCoins(engine(), achievements[static_cast<size_t>(i)].reward);
  // The badge tells whether any other is still claimable, not merely that one was claimed.
  Rebuild();
  ShowPaidBalance(engine(), /*inMenu=*/true);
}

void AchievementsManager::ShowProgress(Achievements& row, bool claimed) {
  if (!row.progressText) return;
  const int n = static_cast<int>(&row - achievements.data());
  int done = 0;
  if (claimed || claimable(n))
    done = row.goal;
  else if (!row.counter.empty())
    done = StoredCount(engine(), row.counter) / std::max(1, row.unit);
  row.progressText->text = std::to_string(std::min(done, row.goal)) + " / " + std::to_string(row.goal);
}

}  // namespace ks
