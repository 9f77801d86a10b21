#pragma once
// The older numbered level list ("Career levels"): fifteen buttons, open up to the number of
// levels unlocked, popping in when shown; an open level starts the career drive of scene "game".
// Opening it with 4 or 14 levels unlocked makes achievements 4 and 6 ready to claim.
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"

namespace ks {

class Button;
class GameObject;

class LevelSelection : public Component {
 public:
  static constexpr int kMostLevelsUnlocked = 14;  // the last of the fifteen buttons

  Ref<GameObject> vehicleSelectionPanel, loadingPanel;
  std::vector<Ref<Button>> levelButtons;  // each one's first child is its lock badge
  const float wait = 0.01f;

  void OnEnable() override;
  void CheckUnlockLevels();
  void SelectLevel(int i);
  void Back();

  // A career level completed: one more level open, up to the last button.
  static int RaisedLevelsUnlocked(int levelsUnlocked);

 private:
  Routine ButtonsAnim();
};

}  // namespace ks
