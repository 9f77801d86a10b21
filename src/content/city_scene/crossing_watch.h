#pragma once
// Who is on the town's zebra crossings: the traffic asks before it drives over one, and gives
// way while someone walks on it or is about to step onto it (within a stride of its edge), but
// not to someone who stands waiting there for their green.
// Answers are worked out once a frame for every crossing.
#include <functional>

namespace ks {

class Engine;
struct CityLayout;

// The answer the traffic system's IsCrossingOccupied takes. `city` must outlive it.
std::function<bool(int crossing)> WatchCrossings(Engine& engine, const CityLayout& city);

}  // namespace ks
