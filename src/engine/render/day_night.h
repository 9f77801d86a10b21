#pragma once
// Turning a lit town between day and night: the sky and fog, the sun (or moon), street lamps and
// their glowing heads, the windows lit from inside, and the rain that comes with the night.
// Each scene keeps its own rig and its own sun angles; the colours are the game's one look.
#include <vector>

#include "engine/core/math.h"
#include "engine/render/material.h"

namespace ks {

class Environment;
class Light;
class RainEffect;

struct DayNightRig {
  Environment* environment = nullptr;
  Light* sun = nullptr;
  std::vector<Light*> lampLights;
  Material* lampHeads = nullptr;
  Material* windows = nullptr;
  RainEffect* rain = nullptr;
  Vec3 daySun{40.0f, 65.0f, 0.0f};     // Euler angles of the sun by day
  Vec3 nightSun{35.0f, 140.0f, 0.0f};  // and of the moon by night
};

void ApplyDayNight(const DayNightRig& rig, bool night);

}  // namespace ks
