/*
 * Derives the view, plain-mesh and shadow distances from the quality level and the kind of object,
 * keeping no state.
 */
#include "engine/render/draw_reach.h"

#include <algorithm>

namespace ks {

float DrawReach(DrawDetail detail, const QualityLevel& quality, const SkyAndFog& environment) {
  switch (detail) {
    case DrawDetail::Prop:
    case DrawDetail::Figure:
      return std::min(quality.propDrawDistance, quality.drawDistance);
    case DrawDetail::Surface: {
      // Fog closes in at the draw distance at the latest (the lit shader's range).
      const float fogEnd = environment.fog ? std::min(environment.fogEnd, quality.drawDistance) : quality.drawDistance;
      // With fog ending at 260, a draw distance of 200 and a mark distance of 300, the result is
      // 200.
      return std::min(fogEnd, quality.markDrawDistance);
    }
    case DrawDetail::Scenery:
      break;
  }
  return quality.drawDistance;
}

float LodDistance(const QualityLevel& quality, bool shadowPass, DrawDetail detail) {
  // Zero puts figures past the limit at once in the shadow pass; in a view, a lod distance of 50
  // gives 10.
  if (detail == DrawDetail::Figure) return shadowPass ? 0.0f : quality.lodDistance * 0.2f;
  return shadowPass ? std::min(quality.lodDistance, quality.shadowDistance * 0.5f) : quality.lodDistance;
}

float ShadowCastReach(const QualityLevel& quality, DrawDetail detail) {
  const bool small = detail == DrawDetail::Prop || detail == DrawDetail::Figure;
  return small ? quality.shadowDistance * 0.5f : quality.shadowDistance;
}

}  // namespace ks
