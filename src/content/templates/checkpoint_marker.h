#pragma once
// A driving test's checkpoint marker: the stopping place painted on the road between two
// glowing posts, amber so it is never taken for a passenger's destination. Purely visual; the
// test's checkpoint volume it stands in does the judging.
#include "engine/scene/template.h"

namespace ks {

Template CheckpointMarkerTemplate();

}  // namespace ks
