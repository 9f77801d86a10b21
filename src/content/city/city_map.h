#pragma once
// The city as an editor would have drawn it: the street grid, the river and its bridges, parks,
// and every place the drive needs (zones, stations, road works, taxi starts, pick points, levels).
// GenerateCity() turns this into geometry; the map itself holds no geometry beyond the grid.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace ks {

// "ns" streets run along Z at the grid's column lines (index 0 … blocks across), "ew" streets
// along X at its row lines. The south-west junction (ns 0 × ew 0) is the world origin.
enum class StreetAxis { NorthSouth, EastWest };
enum class Side { North, East, South, West };

struct StreetRef {
  StreetAxis axis = StreetAxis::NorthSouth;
  int index = 0;
};

// A place beside one kerb of one street segment (the stretch between two junctions): `t` runs
// 0 … 1 from the segment's south or west end, `side` names the kerb (East/West on "ns" streets,
// North/South on "ew" streets). Traffic keeps right, so the kerb lane on that side has one heading.
struct KerbSpot {
  StreetAxis axis = StreetAxis::NorthSouth;
  int index = 0;
  int segment = 0;
  float t = 0.5f;
  Side side = Side::East;
};

struct MapStreets {
  float laneWidth = 3.5f;      // m
  float pavementWidth = 3.0f;  // m, inside each block along its kerbs
  float kerbHeight = 0.15f;    // m
  float crossingWidth = 3.0f;  // m, zebra crossings at signalled junctions
};

struct MapAvenue {
  StreetRef street;
  int lanesEachWay = 2;
};

struct MapRiver {
  std::vector<Vec2> points;  // (x, z) control points in metres; smoothed by the generator
  float width = 24.0f;       // water surface, m
  float bankWidth = 6.0f;    // embankment promenade on each side, m
};

enum class BlockUse { Buildings, Park, Plaza };

struct MapBlockUse {
  int column = 0;
  int row = 0;
  BlockUse use = BlockUse::Park;
};

struct MapZone {
  std::string name;
  KerbSpot at;
  std::string destination;  // another zone's name; empty: chosen by the pairing rule
};

// How zones without an explicit destination are paired: the candidate nearest preferredDistance
// inside [minDistance, maxDistance], each destination used at most maxUsesPerDestination times
// while others remain.
struct MapPairing {
  float minDistance = 100.0f;
  float maxDistance = 600.0f;
  float preferredDistance = 300.0f;
  int maxUsesPerDestination = 2;
};

enum class StationKind { GasStation, ServiceStation };

struct MapStation {
  StationKind kind = StationKind::GasStation;
  int number = 0;  // ServiceStationNumber 1 … 4; 0 for gas stations
  KerbSpot at;
};

enum class LevelKind { Mission, DrivingTest };

struct MapLevel {
  LevelKind kind = LevelKind::Mission;
  int number = 1;
  KerbSpot start;
  std::vector<KerbSpot> customers;
  std::vector<KerbSpot> reachPoints;
};

struct CityMap {
  std::string name;
  uint64_t seed = 1;
  std::vector<float> blockWidths;  // along X, west to east, m (kerb to kerb)
  std::vector<float> blockDepths;  // along Z, south to north, m
  MapStreets streets;
  std::vector<MapAvenue> avenues;
  std::optional<MapRiver> river;
  std::vector<StreetRef> bridges;  // streets allowed to cross the river
  std::vector<MapBlockUse> blockUses;
  std::vector<MapZone> zones;
  MapPairing pairing;
  std::vector<MapStation> stations;
  std::vector<KerbSpot> roadWorks;
  std::vector<KerbSpot> taxiStarts;
  std::vector<KerbSpot> pickPoints;
  std::vector<MapLevel> levels;
};

struct CityMapResult {
  std::optional<CityMap> map;
  std::string error;  // one line naming the field at fault when map is empty
};

inline constexpr size_t kMaxCityMapBytes = 256 * 1024;
inline constexpr int kMaxCityMapDepth = 8;

// Strict reader: refuses oversize or too deeply nested text, unknown fields (named), wrong types
// and values outside their ranges.
CityMapResult ParseCityMap(std::string_view json);
CityMapResult LoadCityMapFile(const std::string& path);

// The game's own map, built into the library.
std::string_view ShippedCityMapText();
// Throws std::logic_error if the built-in map does not parse (a content test guards it).
CityMap ShippedCityMap();

}  // namespace ks
