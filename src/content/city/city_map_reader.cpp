// Strict reader of the city map file. Every object's fields are checked against the ones this
// version knows, so a typo in a hand-edited map is named instead of silently ignored.
#include <fstream>
#include <glm/geometric.hpp>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "content/city/city_map.h"

namespace ks {

namespace {

using Json = nlohmann::json;

// Thrown through Fail by the reading helpers and caught in ParseCityMap, which copies its text
// into CityMapResult::error. Having its own type keeps that catch narrow: other exceptions are not
// reported as map errors.
struct MapError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Joins the position and the complaint, as in "zones[2].at.side: missing"; an empty path means the
// root object and leaves just the complaint. Since it never returns, callers go on after a failed
// check without a return of their own, so an override that came back would break them.
[[noreturn]] void Fail(const std::string& path, const std::string& what) {
  throw MapError(path.empty() ? what : path + ": " + what);
}

// Nesting depth measured on the raw text, before the parser builds anything.
int NestingDepth(std::string_view text) {
  int depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  // Brackets inside string literals are text, not structure, so the loop has to follow quotes and
  // escapes. For {"a":["]"]} it reaches 2, and the quoted bracket changes nothing. Surplus closing
  // brackets may take depth below zero; such text is left for the parser to refuse.
  for (char c : text) {
    if (inString) {
      // A backslash covers exactly one following character, so an escaped quote does not end the
      // string, while a quote after an escaped backslash does.
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"')
      inString = true;
    else if (c == '{' || c == '[')
      deepest = std::max(deepest, ++depth);
    else if (c == '}' || c == ']')
      --depth;
  }
  return deepest;
}

// Refuses names outside the known list but does not ask for any of them to be present; that is
// left to Required and Field. It hands back the same reference, so a call can wrap Required, as
// ReadMap does for "grid". A field added to the format must be added to the matching list too.
const Json& Object(const Json& j, const std::string& path, std::initializer_list<const char*> known) {
  if (!j.is_object()) Fail(path, "expected an object");
  for (const auto& [key, value] : j.items()) {
    bool found = false;
    // key is a std::string, so this compares the characters and not the pointers.
    for (const char* k : known) found = found || key == k;
    if (!found) Fail(path.empty() ? key : path + "." + key, "unknown field");
  }
  return j;
}

std::string Join(const std::string& path, const char* key) { return path.empty() ? key : path + "." + key; }
std::string Index(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }

// Returns a pointer into the parsed tree, valid as long as that tree lives, or nullptr when the
// key is absent. A field written as null is present, so it is not treated as left out and then
// fails the type check of its reader.
const Json* Field(const Json& obj, const char* key) {
  auto it = obj.find(key);
  return it == obj.end() ? nullptr : &*it;
}
// Like Field, but absence ends the read, with the full path of the wanted key in the message.
const Json& Required(const Json& obj, const std::string& path, const char* key) {
  const Json* f = Field(obj, key);
  if (!f) Fail(Join(path, key), "missing");
  return *f;
}

// Both bounds are inclusive. The test asks for the value to be inside and negates that, so a NaN
// would be refused as well.
double Number(const Json& j, const std::string& path, double min, double max) {
  if (!j.is_number()) Fail(path, "expected a number");
  const double v = j.get<double>();
  if (!(v >= min && v <= max)) Fail(path, "out of range " + std::to_string(min) + " … " + std::to_string(max));
  return v;
}
// A value written 3.0 is stored by the JSON library as floating point and is refused here. The
// range test runs on the double before the cast, so a huge number such as 5000000000 is reported
// as out of range instead of overflowing int.
int Integer(const Json& j, const std::string& path, int min, int max) {
  if (!j.is_number_integer()) Fail(path, "expected an integer");
  return static_cast<int>(Number(j, path, min, max));
}
// The length is counted in bytes, so a non-ASCII letter in UTF-8 uses up more than one of the
// allowed characters. Empty strings are refused, which lets the rest of the reader use an empty
// string for "not given".
std::string String(const Json& j, const std::string& path, size_t maxLength) {
  if (!j.is_string()) Fail(path, "expected a string");
  std::string s = j.get<std::string>();
  if (s.empty() || s.size() > maxLength) Fail(path, "expected 1 … " + std::to_string(maxLength) + " characters");
  return s;
}
// Checks the entry count, both limits inclusive, before the caller visits any element. The limits
// also bound the work done later, such as the pairwise name comparison of the zones.
const Json& Array(const Json& j, const std::string& path, size_t min, size_t max) {
  if (!j.is_array()) Fail(path, "expected an array");
  if (j.size() < min || j.size() > max)
    Fail(path, "expected " + std::to_string(min) + " … " + std::to_string(max) + " entries");
  return j;
}

// When the key is absent, out keeps the value it already had, so the defaults live in the map
// structs and not here.
void OptionalNumber(const Json& obj, const std::string& path, const char* key, float& out, double min, double max) {
  if (const Json* f = Field(obj, key)) out = static_cast<float>(Number(*f, Join(path, key), min, max));
}

// Splits "ns3" into the NorthSouth axis and index 3. This checks the form only; whether the grid
// has such a street is for CheckStreet, which callers run next.
StreetRef Street(const Json& j, const std::string& path) {
  const std::string s = String(j, path, 8);
  StreetRef ref;
  if (s.rfind("ns", 0) == 0)
    ref.axis = StreetAxis::NorthSouth;
  else if (s.rfind("ew", 0) == 0)
    ref.axis = StreetAxis::EastWest;
  else
    Fail(path, "expected \"ns<number>\" or \"ew<number>\"");
  const std::string digits = s.substr(2);
  // One or two digits and nothing else, so std::stoi below cannot throw or overflow. Two are
  // enough, because Sizes allows at most 32 blocks and so street indices up to 32. "ew07" passes
  // and means 7.
  if (digits.empty() || digits.size() > 2 || digits.find_first_not_of("0123456789") != std::string::npos)
    Fail(path, "expected \"ns<number>\" or \"ew<number>\"");
  ref.index = std::stoi(digits);
  return ref;
}

// Counts blocks, not streets: there is one more street line than blocks on each axis, as the outer
// edges have streets too.
struct GridSize {
  int columns = 0;  // blocks along X
  int rows = 0;     // blocks along Z
};

// The index may equal the block count. With 4 columns the north-south streets are ns0 to ns4, so
// ns4 passes and ns5 is refused. Negative indices cannot arrive, as Street accepts digits only.
void CheckStreet(const StreetRef& ref, const GridSize& grid, const std::string& path) {
  const int lines = ref.axis == StreetAxis::NorthSouth ? grid.columns : grid.rows;
  if (ref.index > lines) Fail(path, "no such street");
}

// The street is read and checked first because its axis decides both the range of segments and the
// sides that are allowed.
KerbSpot Spot(const Json& j, const std::string& path, const GridSize& grid) {
  Object(j, path, {"street", "segment", "t", "side"});
  KerbSpot spot;
  const StreetRef street = Street(Required(j, path, "street"), Join(path, "street"));
  CheckStreet(street, grid, Join(path, "street"));
  spot.axis = street.axis;
  spot.index = street.index;
  // A north-south street runs along Z and has one segment per row of blocks, an east-west one has
  // one per column. With 3 rows the segments of ns1 are 0 to 2.
  const int segments = street.axis == StreetAxis::NorthSouth ? grid.rows : grid.columns;
  spot.segment = Integer(Required(j, path, "segment"), Join(path, "segment"), 0, segments - 1);
  spot.t = static_cast<float>(Number(Required(j, path, "t"), Join(path, "t"), 0.05, 0.95));
  const std::string side = String(Required(j, path, "side"), Join(path, "side"), 8);
  // A street has kerbs only across its own direction, so "north" on an ns street is an error and
  // not a synonym.
  const bool ns = street.axis == StreetAxis::NorthSouth;
  if (ns && side == "east")
    spot.side = Side::East;
  else if (ns && side == "west")
    spot.side = Side::West;
  else if (!ns && side == "north")
    spot.side = Side::North;
  else if (!ns && side == "south")
    spot.side = Side::South;
  else
    Fail(Join(path, "side"), ns ? "expected \"east\" or \"west\"" : "expected \"north\" or \"south\"");
  return spot;
}

// An absent list is fine when min is 0 and reads as empty; with min above 0 the field is
// mandatory, and Array then refuses an empty list as well. The order of the file is kept.
std::vector<KerbSpot> Spots(const Json& obj, const std::string& path, const char* key, const GridSize& grid, size_t min,
                            size_t max) {
  std::vector<KerbSpot> spots;
  const Json* f = Field(obj, key);
  if (!f) {
    if (min > 0) Fail(Join(path, key), "missing");
    return spots;
  }
  const std::string p = Join(path, key);
  const Json& arr = Array(*f, p, min, max);
  for (size_t i = 0; i < arr.size(); ++i) spots.push_back(Spot(arr[i], Index(p, i), grid));
  return spots;
}

// At least two entries are needed on each axis, so a grid that passes is never smaller than 2 by 2
// blocks. Each block measures 30 to 240.
std::vector<float> Sizes(const Json& j, const std::string& path) {
  const Json& arr = Array(j, path, 2, 32);
  std::vector<float> sizes;
  for (size_t i = 0; i < arr.size(); ++i) sizes.push_back(static_cast<float>(Number(arr[i], Index(path, i), 30, 240)));
  return sizes;
}

// Each field is optional on its own, so a map can change the lane width and leave the other street
// measures as they were.
void ReadStreets(const Json& j, CityMap& map) {
  const std::string path = "streets";
  Object(j, path, {"laneWidth", "pavementWidth", "kerbHeight", "crossingWidth"});
  OptionalNumber(j, path, "laneWidth", map.streets.laneWidth, 2.5, 5.0);
  OptionalNumber(j, path, "pavementWidth", map.streets.pavementWidth, 1.5, 8.0);
  OptionalNumber(j, path, "kerbHeight", map.streets.kerbHeight, 0.05, 0.3);
  OptionalNumber(j, path, "crossingWidth", map.streets.crossingWidth, 2.0, 6.0);
}

// Only the points are mandatory. The river is filled in a local and stored at the end; a map
// without this section leaves map.river unset, which ShapeRiver takes as having no river.
void ReadRiver(const Json& j, CityMap& map) {
  const std::string path = "river";
  Object(j, path, {"points", "width", "bankWidth"});
  MapRiver river;
  const Json& points = Array(Required(j, path, "points"), Join(path, "points"), 2, 64);
  for (size_t i = 0; i < points.size(); ++i) {
    const std::string p = Index(Join(path, "points"), i);
    const Json& xz = Array(points[i], p, 2, 2);
    // Pairs are written as [x, z], so the y of the Vec2 holds the world's Z.
    const Vec2 point(static_cast<float>(Number(xz[0], p + "[0]", -5000, 5000)),
                     static_cast<float>(Number(xz[1], p + "[1]", -5000, 5000)));
    // The smoothing needs a direction between neighbours.
    if (!river.points.empty() && glm::length(point - river.points.back()) < 1.0f)
      Fail(p, "within 1 m of the previous point");
    river.points.push_back(point);
  }
  OptionalNumber(j, path, "width", river.width, 5.0, 60.0);
  OptionalNumber(j, path, "bankWidth", river.bankWidth, 0.0, 20.0);
  map.river = river;
}

void ReadPairing(const Json& j, CityMap& map) {
  const std::string path = "pairing";
  Object(j, path, {"minDistance", "maxDistance", "preferredDistance", "maxUsesPerDestination"});
  OptionalNumber(j, path, "minDistance", map.pairing.minDistance, 0, 5000);
  OptionalNumber(j, path, "maxDistance", map.pairing.maxDistance, 0, 5000);
  OptionalNumber(j, path, "preferredDistance", map.pairing.preferredDistance, 0, 5000);
  if (const Json* f = Field(j, "maxUsesPerDestination"))
    map.pairing.maxUsesPerDestination = Integer(*f, Join(path, "maxUsesPerDestination"), 1, 64);
  // Tested after both reads, so a file that sets just one of the two is checked against the value
  // already standing for the other.
  if (map.pairing.minDistance > map.pairing.maxDistance) Fail(path, "minDistance above maxDistance");
}

// The caller supplies the kind and the highest number, since missions and driving tests share this
// layout. Customers and reach points may both be left out.
MapLevel Level(const Json& j, const std::string& path, const GridSize& grid, LevelKind kind, int maxNumber) {
  Object(j, path, {"number", "start", "customers", "reachPoints"});
  MapLevel level;
  level.kind = kind;
  level.number = Integer(Required(j, path, "number"), Join(path, "number"), 1, maxNumber);
  level.start = Spot(Required(j, path, "start"), Join(path, "start"), grid);
  level.customers = Spots(j, path, "customers", grid, 0, 16);
  level.reachPoints = Spots(j, path, "reachPoints", grid, 0, 16);
  return level;
}

// The name, the grid and at least one taxi start are mandatory; the other sections may be missing.
// The grid comes before every section that names a street or block, because their ranges depend on
// its size. The first failure ends the read, so one error is reported at a time.
CityMap ReadMap(const Json& root) {
  Object(root, "",
         {"name", "seed", "grid", "streets", "avenues", "river", "bridges", "blockUses", "zones", "pairing", "stations",
          "roadWorks", "taxiStarts", "pickPoints", "missions", "drivingTests"});
  CityMap map;
  map.name = String(Required(root, "", "name"), "name", 64);
  if (const Json* seed = Field(root, "seed")) {
    // The library stores a plain integer without a minus sign as unsigned, so -1 and 1.0 are both
    // refused. Reading it directly as uint64_t keeps all 64 bits, where Number would round large
    // seeds through a double.
    if (!seed->is_number_unsigned()) Fail("seed", "expected a non-negative integer");
    map.seed = seed->get<uint64_t>();
  }
  const Json& grid = Object(Required(root, "", "grid"), "grid", {"blockWidths", "blockDepths"});
  map.blockWidths = Sizes(Required(grid, "grid", "blockWidths"), "grid.blockWidths");
  map.blockDepths = Sizes(Required(grid, "grid", "blockDepths"), "grid.blockDepths");
  const GridSize size{static_cast<int>(map.blockWidths.size()), static_cast<int>(map.blockDepths.size())};

  if (const Json* f = Field(root, "streets")) ReadStreets(*f, map);
  if (const Json* f = Field(root, "avenues")) {
    const Json& arr = Array(*f, "avenues", 0, 16);
    for (size_t i = 0; i < arr.size(); ++i) {
      const std::string p = Index("avenues", i);
      Object(arr[i], p, {"street", "lanesEachWay"});
      MapAvenue avenue;
      avenue.street = Street(Required(arr[i], p, "street"), Join(p, "street"));
      CheckStreet(avenue.street, size, Join(p, "street"));
      avenue.lanesEachWay = Integer(Required(arr[i], p, "lanesEachWay"), Join(p, "lanesEachWay"), 1, 3);
      map.avenues.push_back(avenue);
    }
  }
  if (const Json* f = Field(root, "river")) ReadRiver(*f, map);
  if (const Json* f = Field(root, "bridges")) {
    const Json& arr = Array(*f, "bridges", 0, 32);
    for (size_t i = 0; i < arr.size(); ++i) {
      // An entry names a whole street, not one segment; BuildRoads finds out where that street
      // meets the river. It may be stored before it is checked, because a failure discards the
      // entire map.
      map.bridges.push_back(Street(arr[i], Index("bridges", i)));
      CheckStreet(map.bridges.back(), size, Index("bridges", i));
    }
  }
  if (const Json* f = Field(root, "blockUses")) {
    const Json& arr = Array(*f, "blockUses", 0, 1024);
    for (size_t i = 0; i < arr.size(); ++i) {
      const std::string p = Index("blockUses", i);
      Object(arr[i], p, {"block", "use"});
      // Written as [column, row], both counted from 0, so the largest allowed value is one less
      // than the block count.
      const Json& block = Array(Required(arr[i], p, "block"), Join(p, "block"), 2, 2);
      MapBlockUse use;
      use.column = Integer(block[0], Join(p, "block") + "[0]", 0, size.columns - 1);
      use.row = Integer(block[1], Join(p, "block") + "[1]", 0, size.rows - 1);
      const std::string kind = String(Required(arr[i], p, "use"), Join(p, "use"), 16);
      if (kind == "park")
        use.use = BlockUse::Park;
      else if (kind == "plaza")
        use.use = BlockUse::Plaza;
      else if (kind == "buildings")
        use.use = BlockUse::Buildings;
      else
        Fail(Join(p, "use"), "expected \"park\", \"plaza\" or \"buildings\"");
      map.blockUses.push_back(use);
    }
  }
  if (const Json* f = Field(root, "pairing")) ReadPairing(*f, map);
  if (const Json* f = Field(root, "zones")) {
    const Json& arr = Array(*f, "zones", 0, 256);
    for (size_t i = 0; i < arr.size(); ++i) {
      const std::string p = Index("zones", i);
      Object(arr[i], p, {"name", "at", "destination"});
      MapZone zone;
      zone.name = String(Required(arr[i], p, "name"), Join(p, "name"), 48);
      zone.at = Spot(Required(arr[i], p, "at"), Join(p, "at"), size);
      if (const Json* d = Field(arr[i], "destination")) zone.destination = String(*d, Join(p, "destination"), 48);
      // Destinations refer to zones by name, so names must be unique. The comparison runs before
      // the push, otherwise the zone would match itself.
      for (const MapZone& other : map.zones)
        if (other.name == zone.name) Fail(Join(p, "name"), "duplicate zone name \"" + zone.name + "\"");
      map.zones.push_back(zone);
    }
    // A second pass, since a zone may name a destination that comes later in the list.
    for (size_t i = 0; i < map.zones.size(); ++i) {
      const std::string& d = map.zones[i].destination;
      // Empty means that the map names no destination; PairZones then chooses one by distance.
      if (d.empty()) continue;
      bool found = false;
      for (const MapZone& z : map.zones) found = found || z.name == d;
      // A zone that names itself would be found by the loop above, so that case needs its own
      // test.
      if (!found || d == map.zones[i].name) Fail(Index("zones", i) + ".destination", "no other zone \"" + d + "\"");
    }
  }
  if (const Json* f = Field(root, "stations")) {
    const Json& arr = Array(*f, "stations", 0, 32);
    for (size_t i = 0; i < arr.size(); ++i) {
      const std::string p = Index("stations", i);
      Object(arr[i], p, {"kind", "number", "at"});
      MapStation station;
      const std::string kind = String(Required(arr[i], p, "kind"), Join(p, "kind"), 32);
      if (kind == "GasStation")
        station.kind = StationKind::GasStation;
      else if (kind == "ServiceStation")
        station.kind = StationKind::ServiceStation;
      else
        Fail(Join(p, "kind"), "expected \"GasStation\" or \"ServiceStation\"");
      // The range starts at 1, so the file cannot supply a 0, and the two checks below can read 0
      // as "no number given".
      if (const Json* n = Field(arr[i], "number")) station.number = Integer(*n, Join(p, "number"), 1, 4);
      if (station.kind == StationKind::ServiceStation && station.number == 0)
        Fail(Join(p, "number"), "missing (ServiceStationNumber 1 … 4)");
      if (station.kind == StationKind::GasStation && station.number != 0)
        Fail(Join(p, "number"), "gas stations have none");
      station.at = Spot(Required(arr[i], p, "at"), Join(p, "at"), size);
      map.stations.push_back(station);
    }
  }
  // The empty path makes Join return the bare key, so errors read "roadWorks[0].t" with no leading
  // dot.
  map.roadWorks = Spots(root, "", "roadWorks", size, 0, 64);
  map.taxiStarts = Spots(root, "", "taxiStarts", size, 1, 32);
  map.pickPoints = Spots(root, "", "pickPoints", size, 0, 128);
  // Both sections end up in the one map.levels list and are told apart by kind. Missions are
  // numbered 1 to 5 and driving tests 1 to 3.
  for (auto [key, kind, maxNumber] :
       {std::tuple{"missions", LevelKind::Mission, 5}, std::tuple{"drivingTests", LevelKind::DrivingTest, 3}}) {
    const Json* f = Field(root, key);
    if (!f) continue;
    const Json& arr = Array(*f, key, 0, 8);
    for (size_t i = 0; i < arr.size(); ++i) {
      map.levels.push_back(Level(arr[i], Index(key, i), size, kind, maxNumber));
      // Compares the level just added with those before it; k + 1 leaves out the last entry, which
      // is the level itself. Mission 2 and driving test 2 may both exist, as the kind must match
      // too.
      for (size_t k = 0; k + 1 < map.levels.size(); ++k)
        if (map.levels[k].kind == kind && map.levels[k].number == map.levels.back().number)
          Fail(Index(key, i) + ".number", "duplicate level number");
    }
  }
  return map;
}

}  // namespace

// The checks run from cheap to costly: size, nesting, syntax, then content. Each of these failures
// comes back in result.error and not as an exception.
CityMapResult ParseCityMap(std::string_view text) {
  CityMapResult result;
  if (text.size() > kMaxCityMapBytes) {
    result.error = "map file larger than " + std::to_string(kMaxCityMapBytes) + " bytes";
    return result;
  }
  // Has to come before the parse, so that text nested too deeply is never built into a tree.
  if (NestingDepth(text) > kMaxCityMapDepth) {
    result.error = "map file nested deeper than " + std::to_string(kMaxCityMapDepth) + " levels";
    return result;
  }
  // With exceptions off, a syntax error yields a discarded value, which the next test turns into a
  // message.
  const Json root = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded()) {
    result.error = "map file is not valid JSON";
    return result;
  }
  try {
    // Assigned only once ReadMap has finished, so a failed read never leaves a half-filled map
    // beside the error.
    result.map = ReadMap(root);
  } catch (const MapError& e) {
    result.error = e.what();
  }
  return result;
}

CityMapResult LoadCityMapFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {std::nullopt, "cannot open map file " + path};
  std::string text;
  char buffer[8192];
  // The last read usually comes up short and sets the fail state while still delivering bytes,
  // hence the gcount test. A file of 10000 bytes gives 8192, then 1808, then 0, which ends the
  // loop.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    text.append(buffer, static_cast<size_t>(in.gcount()));
    // Tested after each chunk, so reading a huge file stops within one buffer of the limit instead
    // of loading it whole.
    if (text.size() > kMaxCityMapBytes)
      return {std::nullopt, "map file larger than " + std::to_string(kMaxCityMapBytes) + " bytes"};
  }
  return ParseCityMap(text);
}

}  // namespace ks
