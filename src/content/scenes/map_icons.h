#pragma once
// The map's icons as flat shapes seen from above: discs with a white rim for places and people,
// an arrow for the taxi. Each is made at two sizes, for the minimap and for the whole-map view.
#include "engine/core/math.h"
#include "engine/scene/template.h"

namespace ks {

// A disc of `radius` metres in `colour` with a white rim.
Template MapDotIcon(const char* name, Vec4 colour, float radius);
// An arrow `length` metres long pointing along the icon's forward (+Z).
Template MapArrowIcon(const char* name, Vec4 colour, float length);

}  // namespace ks
