/*
 * Switches a scene's rig between two fixed looks from a single flag, skipping the parts whose
 * pointer is null, though the entries of lampLights must not be null.
 */
#include "engine/render/day_night.h"

#include "engine/render/environment.h"
#include "engine/render/light.h"
#include "engine/render/rain_effect.h"
#include "engine/scene/transform.h"

namespace ks {

void ApplyDayNight(const DayNightRig& rig, bool night) {
  // Replaces the whole look, so fields a scene had adjusted on it are lost at each switch.
  if (rig.environment) rig.environment->look = night ? SkyAndFog::Night() : SkyAndFog::Day();
  if (rig.sun) {
    rig.sun->transform().SetEulerAngles(night ? rig.nightSun : rig.daySun);
    rig.sun->color = night ? Vec3(0.55f, 0.62f, 0.85f) : Vec3(1.0f, 0.95f, 0.86f);
    rig.sun->intensity = night ? 0.2f : 1.05f;
  }
  for (Light* l : rig.lampLights) l->SetEnabled(night);
  // Black emission puts out the glow by day without swapping the material.
  if (rig.lampHeads) rig.lampHeads->SetColor("_EmissionColor", night ? Vec4(1.0f, 0.88f, 0.6f, 1.0f) : Vec4(0.0f));
  if (rig.windows) {
    rig.windows->SetColor(night ? Vec4(0.25f, 0.2f, 0.12f, 1.0f) : Vec4(0.17f, 0.21f, 0.27f, 1.0f));
    rig.windows->SetColor("_EmissionColor", night ? Vec4(0.95f, 0.74f, 0.40f, 1.0f) : Vec4(0.0f));
    rig.windows->SetFloat("_Glossiness", night ? 0.0f : 0.8f);
  }
  if (rig.rain) rig.rain->SetEnabled(night);
}

}  // namespace ks
