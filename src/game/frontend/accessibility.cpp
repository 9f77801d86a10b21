#include "game/frontend/accessibility.h"

namespace ks {

Vec4 RouteColour() {
  return Accessibility::current.get().colourBlindPalette ? kColourBlindRouteColour : kStandardRouteColour;
}

}  // namespace ks
