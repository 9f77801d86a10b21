#pragma once
// The destination marker: a glowing column standing in the kerb lane where the passenger gets
// out, visible from far down the street, with a trigger tagged "ReachPoint" that the taxi stops
// in. A child carries the map's tap target; child 1 is the point the route aims at.
#include "engine/scene/template.h"

namespace ks {

Template DestinationMarkerTemplate();

}  // namespace ks
