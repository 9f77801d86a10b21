/*
 * Builds the small map that the city tests start from, with street places written in the short
 * form "ns1" or "ew3". The order of its lists matters, since tests change entries by index: gas
 * stations come before service stations, and the missions before the driving tests.
 */
#include "small_map.h"

#include <string>

namespace ks::test {

// "ns1" becomes NorthSouth with index 1; a name that does not begin with ns is taken as EastWest.
// The rest after two letters must start with a number, or stoi throws.
KerbSpot Spot(const char* street, int segment, float t, Side side) {
  const std::string s = street;
  return {s.rfind("ns", 0) == 0 ? StreetAxis::NorthSouth : StreetAxis::EastWest, std::stoi(s.substr(2)), segment, t,
          side};
}

CityMap SmallMap() {
  CityMap map;
  map.name = "Small";
  map.seed = 7;
  map.blockWidths = {60, 60, 60, 60};
  map.blockDepths = {60, 60, 60, 60};
  // Runs straight across at 100, from -30 to 300, which is longer than the four blocks' 240.
  map.river = MapRiver{{{-30.0f, 100.0f}, {300.0f, 100.0f}}, 16.0f, 4.0f};
  map.bridges = {{StreetAxis::NorthSouth, 2}};
  map.blockUses = {{0, 3, BlockUse::Park}, {3, 0, BlockUse::Plaza}};
  map.zones = {{"Alpha", Spot("ns1", 0, 0.5f, Side::East), ""},    {"Bravo", Spot("ns3", 3, 0.5f, Side::West), ""},
               {"Charlie", Spot("ew3", 0, 0.5f, Side::North), ""}, {"Delta", Spot("ew1", 3, 0.5f, Side::South), ""},
               {"Echo", Spot("ew4", 2, 0.5f, Side::South), ""},    {"Foxtrot", Spot("ew0", 1, 0.5f, Side::North), ""}};
  map.pairing = {100.0f, 600.0f, 200.0f, 2};
  map.stations = {{StationKind::GasStation, 0, Spot("ns0", 0, 0.5f, Side::East)},
                  {StationKind::GasStation, 0, Spot("ns4", 3, 0.5f, Side::West)},
                  {StationKind::ServiceStation, 1, Spot("ew0", 3, 0.5f, Side::North)},
                  {StationKind::ServiceStation, 2, Spot("ew2", 0, 0.5f, Side::South)},
                  {StationKind::ServiceStation, 3, Spot("ns1", 2, 0.5f, Side::West)},
                  {StationKind::ServiceStation, 4, Spot("ns3", 2, 0.5f, Side::East)}};
  map.roadWorks = {Spot("ew3", 3, 0.5f, Side::North)};
  map.taxiStarts = {Spot("ns2", 0, 0.5f, Side::East), Spot("ns2", 3, 0.5f, Side::West),
                    Spot("ew2", 2, 0.5f, Side::South)};
  map.pickPoints = {Spot("ns1", 3, 0.5f, Side::West), Spot("ew3", 2, 0.5f, Side::South)};
  // The five missions differ in number alone and share their start, customer and reach point.
  for (int n = 1; n <= 5; ++n)
    map.levels.push_back({LevelKind::Mission,
                          n,
                          Spot("ew0", 2, 0.5f, Side::North),
                          {Spot("ns3", 0, 0.3f, Side::West)},
                          {Spot("ew4", 1, 0.5f, Side::South)}});
  // The reach point moves along its segment with the number: 0.2, 0.4, then 0.6.
  for (int n = 1; n <= 3; ++n)
    map.levels.push_back({LevelKind::DrivingTest,
                          n,
                          Spot("ew2", 1, 0.5f, Side::North),
                          {},
                          {Spot("ew3", 1, 0.2f * static_cast<float>(n), Side::South)}});
  return map;
}

}  // namespace ks::test
