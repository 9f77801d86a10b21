#pragma once
// When people may step onto the town's zebras: at a signalled junction while the traffic of the
// crossing's own approach is held (its node says Stop), under the stand-alone heads while they
// hold their cars (their nodes say Stop), and at any other zebra always. Someone already on the
// stripes walks on whatever the lights do.
#include <functional>

#include "engine/core/math.h"

namespace ks {

class TrafficSystem;
struct CityLayout;

// The answer Pedestrians::mayCross takes. `city` must outlive it; the traffic may go first (the
// lights then let everyone cross).
std::function<bool(Vec3 from, Vec3 to)> CrossingLights(TrafficSystem& traffic, const CityLayout& city);

}  // namespace ks
