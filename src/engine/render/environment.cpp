/*
 * Supplies the day and night looks and works out how many raindrops a quality level allows.
 */
#include "engine/render/environment.h"

#include <cmath>

#include "engine/render/rain_effect.h"

namespace ks {

SkyAndFog SkyAndFog::Day() { return SkyAndFog{}; }

SkyAndFog SkyAndFog::Night() {
  // Starts from the day values, so a field not set below, such as `fog`, keeps its daytime
  // setting.
  SkyAndFog n;
  n.skyZenith = {0.015f, 0.02f, 0.06f};
  n.skyHorizon = {0.07f, 0.08f, 0.16f};
  n.skyGround = {0.03f, 0.03f, 0.04f};
  n.ambientSky = {0.10f, 0.12f, 0.22f};
  n.ambientGround = {0.05f, 0.05f, 0.06f};
  n.ambientIntensity = 0.6f;
  n.fogColor = {0.05f, 0.06f, 0.11f};
  n.fogStart = 30.0f;
  n.fogEnd = 260.0f;
  n.sunDiscDegrees = 1.2f;  // the moon, if the scene's "sun" is up
  return n;
}

int RainEffect::DropCount(const QualityLevel& quality) const {
  // Density is held to 0..1 before scaling: 0.5 at an effect density of 0.5 gives a quarter of
  // kMaxDrops.
  const float share = std::fmax(0.0f, std::fmin(density, 1.0f)) * quality.effectDensity;
  return static_cast<int>(std::lround(static_cast<float>(kMaxDrops) * share));
}

}  // namespace ks
