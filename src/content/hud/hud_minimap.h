#pragma once
// The minimap panel in the drive's top-left corner (a round map under the ride display) and the
// whole-map view with its title bar, legend and close button, hidden at first. The icon colours
// are the ones the map's icons are drawn in, so the legend matches them.
#include "engine/core/math.h"

namespace ks {
struct DriveHud;
class GameObject;
}  // namespace ks

namespace ks::hud {

class Kit;

inline constexpr Vec4 kMapTaxi{1.0f, 0.82f, 0.1f, 1.0f};
inline constexpr Vec4 kMapDestination{0.24f, 0.94f, 0.52f, 1.0f};
inline constexpr Vec4 kMapServiceStation{0.28f, 0.55f, 1.0f, 1.0f};
inline constexpr Vec4 kMapGasStation{0.95f, 0.3f, 0.24f, 1.0f};
inline constexpr Vec4 kMapPassenger{0.96f, 0.5f, 0.95f, 1.0f};

void BuildMinimap(Kit& kit, GameObject& canvas, DriveHud& hud);

}  // namespace ks::hud
