#pragma once
// A pad pulled out (or out of battery) mid-drive leaves the taxi with nobody at the wheel: the
// drive pauses, as a player would pause it, until they come back and resume.
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace ks {

class GamePlayScript;

class PadLossPause : public Component {
 public:
  inline static constexpr const char* kPausedLine = "Pad disconnected: the drive is paused";

  Ref<GamePlayScript> drive;  // set at assembly

  void OnEnable() override;
  void OnDisable() override;

 private:
  void PadLost();
  Subscription lost_;
};

}  // namespace ks
