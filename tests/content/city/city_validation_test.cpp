/*
 * Checks that validation passes a sound city and names what is wrong with a broken one. Each
 * broken case starts from a fresh small map, changes it in place, generates a city from it and
 * validates that city. The faults come back as lines of text, which are searched for the expected
 * kind and the thing at fault.
 */
#include "content/city/city_validation.h"

#include <gtest/gtest.h>

#include <functional>

#include "small_map.h"

namespace ks {
namespace {

std::string Joined(const std::vector<std::string>& faults) {
  std::string all;
  for (const std::string& f : faults) all += f + "\n";
  return all;
}

// The baseline for the broken cases: they use the same map and seed 7, so a fault found there
// comes from the change made.
TEST(CityValidation, SmallMapIsClean) {
  const std::vector<std::string> faults = ValidateCity(GenerateCity(test::SmallMap(), 7));
  EXPECT_TRUE(faults.empty()) << Joined(faults);
}

struct BrokenMap {
  const char* name;
  std::function<void(CityMap&)> breakIt;
  const char* kind;     // the fault's kind, at the start of its line
  const char* mention;  // what the fault line must name
};

TEST(CityValidation, NamesEachFaultOfABrokenMap) {
  // Indices follow the order of SmallMap's lists: stations[2] is ServiceStation 1, levels[1] is
  // mission 2. Its one bridge is on ns2, so segment 1 of ns0, ns3 and ns4 is where the river cuts
  // the street. Renumbering stations[5] from 4 to 3 leaves no number 4, which is the fault
  // expected.
  const BrokenMap cases[] = {
      {"river without a bridge", [](CityMap& m) { m.bridges.clear(); }, "UnreachableDestination", "FinalPosition"},
      {"station beside a street the river took",
       [](CityMap& m) { m.stations[2].at = test::Spot("ns0", 1, 0.5f, Side::East); }, "StationOffRoad",
       "ServiceStation 1"},
      {"two zones on one kerb", [](CityMap& m) { m.zones[1].at = test::Spot("ns1", 0, 0.55f, Side::East); },
       "OverlappingVolumes", "'Alpha' (FinalPositionPath) overlaps 'Bravo'"},
      {"station on a zone's kerb", [](CityMap& m) { m.stations[0].at = m.zones[0].at; }, "OverlappingVolumes",
       "'Alpha' (FinalPositionPath) overlaps 'GasStation 1'"},
      {"zone over the water", [](CityMap& m) { m.zones[5].at = test::Spot("ns0", 1, 0.5f, Side::East); },
       "OverlappingVolumes", "'Foxtrot' (FinalPositionPath) lies over"},
      {"destination next door",
       [](CityMap& m) {
         // On the same segment as Alpha, at 0.9 against 0.5 along a 60 block, so far nearer than
         // the pairing's 100.
         m.zones.push_back({"Neighbour", test::Spot("ns1", 0, 0.9f, Side::East), ""});
         m.zones[0].destination = "Neighbour";
       },
       "DestinationTooNear", "zone 'Alpha'"},
      {"destination across a wide town",
       [](CityMap& m) {
         // From ns0 to ns4 is four blocks of 200, at least 800 and so beyond the pairing's 600.
         m.blockWidths = {200, 200, 200, 200};
         m.zones.push_back({"Far West", test::Spot("ns0", 0, 0.2f, Side::East), "Far East"});
         m.zones.push_back({"Far East", test::Spot("ns4", 3, 0.85f, Side::West), ""});
       },
       "DestinationTooFar", "zone 'Far West'"},
      {"pick point beside a street the river took",
       [](CityMap& m) { m.pickPoints[0] = test::Spot("ns0", 1, 0.5f, Side::East); }, "PickPointOffPavement",
       "pick point 0"},
      {"mission 4 left out",
       [](CityMap& m) {
         std::erase_if(m.levels, [](const MapLevel& l) { return l.kind == LevelKind::Mission && l.number == 4; });
       },
       "MissingLevel", "mission 4"},
      {"driving test 3 left out",
       [](CityMap& m) {
         // Missions are numbered from 1 as well, so matching the number alone would drop mission 3
         // too.
         std::erase_if(m.levels, [](const MapLevel& l) { return l.kind == LevelKind::DrivingTest && l.number == 3; });
       },
       "MissingLevel", "driving test 3"},
      {"level start in the river", [](CityMap& m) { m.levels[1].start = test::Spot("ns3", 1, 0.5f, Side::East); },
       "UnreachableLevelPoint", "mission 2 start"},
      {"two service stations numbered 3", [](CityMap& m) { m.stations[5].number = 3; }, "MissingStation",
       "ServiceStation number 4"},
      {"one gas station", [](CityMap& m) { m.stations.erase(m.stations.begin()); }, "MissingStation", "GasStation"},
      {"road works on a taxi start", [](CityMap& m) { m.roadWorks[0] = m.taxiStarts[2]; }, "BlockedPoint",
       "taxi start 2 at"},
      {"taxi start on a street the river took",
       [](CityMap& m) { m.taxiStarts[1] = test::Spot("ns4", 1, 0.5f, Side::West); }, "TaxiStartOffRoad",
       "taxi start 1"},
  };
  for (const BrokenMap& c : cases) {
    SCOPED_TRACE(c.name);
    CityMap map = test::SmallMap();
    c.breakIt(map);
    const std::vector<std::string> faults = ValidateCity(GenerateCity(map, 7));
    // One change may bring several faults, so others are let pass; a single line must both begin
    // with the kind and hold the mention.
    bool found = false;
    for (const std::string& f : faults)
      found = found || (f.rfind(std::string(c.kind) + ": ", 0) == 0 && f.find(c.mention) != std::string::npos);
    EXPECT_TRUE(found) << "wanted " << c.kind << " naming " << c.mention << ", got:\n" << Joined(faults);
  }
}

}  // namespace
}  // namespace ks
