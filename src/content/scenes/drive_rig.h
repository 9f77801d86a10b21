#pragma once
// The drive's glue that an editor would have set on the scene: once the spawner has made the
// taxi (at the start, or a new one later), the drive's camera follows it and the on-screen
// controls drive it; the pause and horn keys (keyboard and pad) reach the drive controller.
#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace ks {

class ControlsType;
class DashboardReadout;
class GameObject;
class GamePlayScript;
namespace vehicle {
class MobileButtons;
}

class DriveRig : public Component {
 public:
  static constexpr float kTravelHeadingAbove = 3.0f;  // m/s forwards: the chase view follows the travel

  Ref<ControlsType> controls;
  Ref<vehicle::MobileButtons> mobileButtons;
  Ref<DashboardReadout> dashboard;
  Ref<GameObject> pauseScreen;

  void Awake() override;
  void Update() override;
  void LateUpdate() override;

 private:
  void Bind(GameObject& taxi);
  void KeepHeading(GamePlayScript& drive);
  Ref<GameObject> bound_;
};

}  // namespace ks
