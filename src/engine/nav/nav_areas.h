#pragma once
// The named navigation areas, in one registry. Each area has an index (its bit in an area mask:
// mask 1 = "Walkable", 2 = "Road", 4 = "Crossing") and the set of mask bits its polygons answer
// to. A crossing answers to "Walkable" and "Road" as well as its own bit, so people (mask 1) cross
// roads there and cars (mask 2) drive over it; nothing else joins a pavement to a road.
#include <cstdint>
#include <string>
#include <string_view>

namespace ks {

// An area mask that selects every area.
inline constexpr int kNavAllAreas = -1;

class NavAreas {
 public:
  static constexpr int kWalkable = 0;
  static constexpr int kRoad = 1;
  static constexpr int kCrossing = 2;
  static constexpr int kMaxAreas = 16;  // Detour keeps 16 polygon flag bits

  // The index of a named area, or -1.
  static int IndexOf(std::string_view name);
  // The mask that selects the named area (1 << index), or 0 for an unknown name.
  static int MaskOf(std::string_view name);
  // The name of an area index, or empty.
  static std::string NameOf(int index);
  // Adds an area (or returns the index it already has). `alsoMatches` are further mask bits its
  // polygons answer to. Returns -1 when all 16 areas are taken.
  static int Register(std::string_view name, int alsoMatches = 0);
  // The mask bits a polygon of this area answers to (its own bit plus `alsoMatches`).
  static uint16_t FlagsOf(int index);
};

}  // namespace ks
