#pragma once
// The achievements panel: seven one-time prizes, each claimable once another screen has stored
// 1 under its "Available" key, paid once on claim and stamped "Claimed" for good. Each row shows
// the counter its condition rests on ("7 / 10", read only). The badge on the menu's
// Achievements button is lit while any is claimable; the state is rebuilt whenever the panel or
// the main panel is shown (`AchievementsBadge`), and after every claim.
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace ks {

class GameObject;
class Text;

struct Achievements {
  Ref<GameObject> claimButton;
  Ref<GameObject> claimedImage;
  int reward = 0;
  // What the row's progress label counts: the stored counter (none: the achievement itself,
  // 0 or 1), divided by `unit` (60 for minutes of the seconds in "GameTime"), toward `goal`.
  Ref<Text> progressText;
  std::string counter;
  int unit = 1;
  int goal = 1;
};

class AchievementsManager : public Component {
 public:
  static constexpr int kCount = 7;

  std::vector<Achievements> achievements;
  Ref<GameObject> notification;
  bool canNotify = false;

  void OnEnable() override;

  // Shows each row's button or stamp and progress, and the badge while any is claimable.
  void Rebuild();
  // Bound to achievement i's Claim button: pays only an earned, unclaimed i in 0 … 6.
  void ClaimAchievement(int i);

  bool claimable(int i) const;

 private:
  void ShowProgress(Achievements& row, bool claimed);
};

// On the menu's main panel: each time it shows, the achievements' state is rebuilt, so the badge
// tells the player without the panel being opened.
class AchievementsBadge : public Component {
 public:
  Ref<AchievementsManager> panel;
  // Start too: the main panel shows before the assembly has set `panel`.
  void Start() override { OnEnable(); }
  void OnEnable() override {
    if (panel) panel->Rebuild();
  }
};

}  // namespace ks
