#pragma once
// How far from a perspective camera a renderer is drawn, by what it is. Small things (lamp
// posts, benches, cones) shrink under a pixel long before the buildings do; marks that lie flat
// on a bigger surface (windows, doors) cannot be told from it once the fog has covered both,
// and are a faint pixel or two well before that.
// Cutting them there saves the software rasterizer's vertex work, which grows with what is
// drawn, for a picture that changes by a pixel here and there.
#include "engine/render/environment.h"
#include "engine/render/quality.h"

namespace ks {

enum class DrawDetail {
  Scenery,  // drawn up to the quality's draw distance
  Prop,     // up to the quality's prop draw distance
  Surface,  // up to the quality's mark distance or where the fog is complete, the nearer
  Figure,   // people: as far as props; a few metres tall, a face is under a pixel a short way off
};
inline constexpr int kDrawDetailCount = 4;

// Metres from the eye within which a renderer of this kind is drawn in a perspective view.
float DrawReach(DrawDetail detail, const QualityLevel& quality, const SkyAndFog& environment);

// Metres from the eye past which a renderer with a plainer far mesh draws that one instead: the
// quality's lod distance in a view; in the sun's shadow map half the shadow reach (or the lod
// distance if nearer), where a shadow falls a long way off and its detail is a texel or two.
// Figures go plain at a fifth of the lod distance, and always in the shadow map, where a
// person's shadow is a few texels wide.
float LodDistance(const QualityLevel& quality, bool shadowPass, DrawDetail detail = DrawDetail::Scenery);

// Metres from the eye within which a renderer of this kind casts into the sun's shadow map:
// the quality's shadow reach, but half of it for props and people, whose shadows (a lamp
// post's, a bench's, a walker's) are a texel or two of the map farther off.
float ShadowCastReach(const QualityLevel& quality, DrawDetail detail);

}  // namespace ks
