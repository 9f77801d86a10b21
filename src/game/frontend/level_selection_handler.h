#pragma once
// The mode panel: free mode, career mode, missions and driving tests (the last three bought
// once with coins), and the mission and driving-test lists with their open levels.
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"

namespace ks {

class Button;
class GameObject;

class LevelSelectionHandler : public Component {
 public:
  static constexpr int kMissionPrice = 1000, kCareerPrice = 500, kDrivingTestPrice = 100;
  static constexpr float kMissionScrollEnd = 850.0f;  // how far the mission strip moves

  Ref<GameObject> modeSelectionPannel, missionSelectionPannel, drivingTestPannel;
  Ref<Button> missionRightButton, missionLeftBtn;
  Ref<GameObject> missionPannel;  // the strip; its children are the mission buttons
  Ref<Button> missionUnlockButton, careerUnlockButton, drivingTestUnlockButton;
  Ref<Button> missionMode, careerMode, drivingTestMode;
  // Set at assembly from the town's levels: why level n (entry n − 1) cannot start, or empty.
  // Such a level's button stays disabled, however far the unlocks reach.
  std::vector<std::string> whyMissionClosed, whyTestClosed;

  void OnEnable() override;
  void Update() override;

  void Init_Modes();
  void UnlockMissionMode();
  void UnlockCareerMode();
  void UnlockDrivingtestMode();
  void FreeModeClicked();
  void CareerModeClicked();
  void MissionModeClicked();
  void DrivingLicenseModeClicked();
  void Init_MissionLevels();
  void Init_DrivingTestLevels();
  void MissionsPlayLevel(int level);
  void DrivingTestPlayLevel(int level);
  void MissionMoveRight();
  void MissionMoveLeft();
  // A list's Back: the mode entries again.
  void BackToModes();

  // The driving-test buttons: the children of the first child of drivingTestPannel.
  GameObject* drivingTestButtons() const;
  bool scrolling() const { return scrolling_; }

 private:
  void Buy(int price, std::string_view key);
  void OpenList(const Ref<GameObject>& list);
  Routine DelayMissionMoveRightPannel();
  Routine DelayMissionMoveLeftPannel();
  bool scrolledRight_ = false;
  bool scrolling_ = false;
};

}  // namespace ks
