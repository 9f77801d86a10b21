#pragma once
// The fade-in from black: each time its object is shown, the black image stays for 0.5 s, then
// fades out over 2 s, and is hidden when the fade is done (all in game time).
#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace ks {

class Image;

class Blackout : public Component {
 public:
  Ref<Image> blackImg;

  static constexpr float kHoldSeconds = 0.5f;
  static constexpr float kFadeSeconds = 2.0f;

  void Awake() override;
  void OnEnable() override;

 private:
  Routine FadeIn();
  Routine FadeAlpha(float seconds);
};

}  // namespace ks
