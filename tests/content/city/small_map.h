#pragma once
// A small hand-made map (4 × 4 blocks, a river with one bridge) that validates clean, for tests
// to break one thing at a time.
#include "content/city/city_map.h"

namespace ks::test {

KerbSpot Spot(const char* street, int segment, float t, Side side);
CityMap SmallMap();

}  // namespace ks::test
