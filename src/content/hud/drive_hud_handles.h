#pragma once
// The drive's HUD handles kept on the drive's root, for a driver that plays through the screens
// the way a player does (the autopilot presses the passenger panel's OK and the result screen's
// Continue or Restart through these, never by looking buttons up by name).
#include "content/hud/drive_hud.h"
#include "engine/scene/component.h"

namespace ks {

class DriveHudHandles : public Component {
 public:
  DriveHud hud;
};

}  // namespace ks
