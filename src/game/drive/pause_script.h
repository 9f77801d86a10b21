#pragma once
// The pause screen's settings: graphics quality, control layout and sound, with the same keys
// and rules as the settings screen; a layout change applies to the drive at once.
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace ks {

class ControlsType;
class GameObject;
class Slider;
class Text;

class PauseScript : public Component {
 public:
  int currentControl = 0;
  Ref<Text> GraphicsText;
  std::vector<Ref<GameObject>> Controls;  // the six layout previews
  int quality_no = 0;
  Ref<Slider> soundSlider;
  Ref<ControlsType> controlsType;

  void OnEnable() override;
  void IncreaseGameQuality();
  void DecreaseGameQuality();
  void SetNextControls();
  void SetPreviousControls();
  void SetControls();
  void SetSound(Slider& slider);

 private:
  void ApplyQuality();
  void ShowPreview(int index);
  bool reportedMissing_ = false;
};

}  // namespace ks
