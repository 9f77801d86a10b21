/*
 * Runs city map text through the parser and checks both outcomes: the values of an accepted map
 * and the error text of a refused one. One complete JSON map is the base, and the refusals mainly
 * take their text from it with a single piece swapped, so that a refusal can be laid to that
 * piece. The later tests read the same JSON back from a temporary file and parse the map text
 * built into the program.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "content/city/city_map.h"
#include "support/temp_dir.h"

namespace ks {
namespace {

// Uses every section once; each refusal below changes one piece of it.
const std::string kGood = R"({
  "name": "Tiny", "seed": 5,
  "grid": {"blockWidths": [60, 60, 60], "blockDepths": [60, 60, 60]},
  "streets": {"laneWidth": 3.5, "pavementWidth": 3},
  "avenues": [{"street": "ns1", "lanesEachWay": 2}],
  "river": {"points": [[0, 100], [200, 100]], "width": 16, "bankWidth": 4},
  "bridges": ["ns1"],
  "blockUses": [{"block": [2, 2], "use": "park"}],
  "pairing": {"minDistance": 100, "maxDistance": 600},
  "zones": [{"name": "Bakery", "at": {"street": "ew0", "segment": 1, "t": 0.5, "side": "north"}},
            {"name": "Mill", "at": {"street": "ns2", "segment": 2, "t": 0.5, "side": "east"}, "destination": "Bakery"}],
  "stations": [{"kind": "ServiceStation", "number": 2, "at": {"street": "ns0", "segment": 0, "t": 0.5, "side": "east"}},
               {"kind": "GasStation", "at": {"street": "ns3", "segment": 0, "t": 0.5, "side": "west"}}],
  "roadWorks": [{"street": "ew3", "segment": 0, "t": 0.5, "side": "south"}],
  "taxiStarts": [{"street": "ew1", "segment": 2, "t": 0.5, "side": "south"}],
  "pickPoints": [{"street": "ns1", "segment": 2, "t": 0.5, "side": "west"}],
  "missions": [{"number": 1, "start": {"street": "ew0", "segment": 0, "t": 0.5, "side": "north"},
                "customers": [{"street": "ew2", "segment": 0, "t": 0.5, "side": "north"}],
                "reachPoints": [{"street": "ew2", "segment": 1, "t": 0.5, "side": "north"}]}],
  "drivingTests": [{"number": 1, "start": {"street": "ew0", "segment": 2, "t": 0.5, "side": "north"}}]
})";

// Takes the text by value, so kGood stays whole for the next case. A piece that is not found fails
// the running test and the text comes back unchanged. gtest's ASSERT macros return without a
// value, so a function returning a string has to use EXPECT.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  // Just the first match is swapped, so the piece must be long enough to pick its place:
  // "segment": 2 alone would hit the Mill zone, but with "side": "south" in it the match is
  // taxiStarts[0].
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  // Calling replace at npos would throw out_of_range and end the whole test.
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(CityMapReader, ReadsEverySection) {
  const CityMapResult r = ParseCityMap(kGood);
  // The lines below dereference the map, so the test must stop here when there is none.
  ASSERT_TRUE(r.map) << r.error;
  const CityMap& m = *r.map;
  EXPECT_EQ(m.seed, 5u);
  EXPECT_EQ(m.blockWidths.size(), 3u);
  ASSERT_EQ(m.avenues.size(), 1u);
  EXPECT_EQ(m.avenues[0].lanesEachWay, 2);
  ASSERT_TRUE(m.river);
  EXPECT_EQ(m.river->points[1], Vec2(200, 100));
  ASSERT_EQ(m.zones.size(), 2u);
  // The street name "ns2" is split in two: ns gives the axis, 2 the index.
  EXPECT_EQ(m.zones[1].at.axis, StreetAxis::NorthSouth);
  EXPECT_EQ(m.zones[1].at.index, 2);
  EXPECT_EQ(m.zones[1].at.side, Side::East);
  EXPECT_EQ(m.zones[1].destination, "Bakery");
  ASSERT_EQ(m.stations.size(), 2u);
  EXPECT_EQ(m.stations[0].kind, StationKind::ServiceStation);
  EXPECT_EQ(m.stations[0].number, 2);
  // Missions and driving tests share one list, missions first here: one of each makes two levels,
  // with the driving test at index 1.
  ASSERT_EQ(m.levels.size(), 2u);
  EXPECT_EQ(m.levels[1].kind, LevelKind::DrivingTest);
  EXPECT_EQ(m.levels[0].customers.size(), 1u);
}

TEST(CityMapReader, RefusesMalformedMapsNamingTheField) {
  struct Case {
    const char* name;
    std::string text;
    // A piece of the message, looked for anywhere in it, so a case need not spell out the full
    // wording.
    const char* error;
  };
  // Indices in the paths count from 0, so zones[1] is Mill. With three blocks, segment 2 is
  // accepted and 3 refused. The river's added point is 0.5 m from the first, under the 1 m limit.
  // The nested case also brings in an unknown field x, yet must be refused for its depth. The last
  // case pads with spaces, which JSON allows, so its size is the one thing wrong.
  const Case cases[] = {
      {"not JSON", "{\"name\": ", "not valid JSON"},
      {"unknown top-level field", Replaced(kGood, "\"seed\": 5", "\"seed\": 5, \"colour\": 1"),
       "colour: unknown field"},
      {"unknown nested field",
       Replaced(kGood, "\"side\": \"east\"}, \"destination\"", "\"sidee\": 1, \"side\": \"east\"}, \"destination\""),
       "zones[1].at.sidee: unknown field"},
      {"missing name", Replaced(kGood, "\"name\": \"Tiny\",", ""), "name: missing"},
      {"seed of the wrong type", Replaced(kGood, "\"seed\": 5", "\"seed\": \"five\""),
       "seed: expected a non-negative integer"},
      {"too few blocks", Replaced(kGood, "[60, 60, 60], \"blockDepths\"", "[60], \"blockDepths\""),
       "grid.blockWidths: expected 2"},
      {"block too small", Replaced(kGood, "[60, 60, 60], \"blockDepths\"", "[10, 60, 60], \"blockDepths\""),
       "grid.blockWidths[0]: out of range"},
      {"street outside the grid", Replaced(kGood, "\"bridges\": [\"ns1\"]", "\"bridges\": [\"ns9\"]"),
       "bridges[0]: no such street"},
      {"street badly named", Replaced(kGood, "\"bridges\": [\"ns1\"]", "\"bridges\": [\"main\"]"),
       "bridges[0]: expected"},
      {"side across the street",
       Replaced(kGood, "\"t\": 0.5, \"side\": \"east\"}, \"destination\"",
                "\"t\": 0.5, \"side\": \"north\"}, \"destination\""),
       "zones[1].at.side: expected \"east\" or \"west\""},
      {"segment past the grid",
       Replaced(kGood, "\"segment\": 2, \"t\": 0.5, \"side\": \"south\"",
                "\"segment\": 3, \"t\": 0.5, \"side\": \"south\""),
       "taxiStarts[0].segment: out of range"},
      {"service station without its number", Replaced(kGood, "\"number\": 2, ", ""), "stations[0].number: missing"},
      {"duplicate zone name", Replaced(kGood, "\"name\": \"Mill\"", "\"name\": \"Bakery\""), "duplicate zone name"},
      {"destination that is no zone", Replaced(kGood, "\"destination\": \"Bakery\"", "\"destination\": \"Moon\""),
       "zones[1].destination: no other zone"},
      {"mission beyond five", Replaced(kGood, "\"missions\": [{\"number\": 1", "\"missions\": [{\"number\": 6"),
       "missions[0].number: out of range"},
      {"misspelt section", Replaced(kGood, "\"taxiStarts\"", "\"taxiStartz\""), "taxiStartz: unknown field"},
      {"river of one point", Replaced(kGood, "[[0, 100], [200, 100]]", "[[0, 100]]"), "river.points: expected 2"},
      {"river doubling back on a point",
       Replaced(kGood, "[[0, 100], [200, 100]]", "[[0, 100], [0.5, 100], [200, 100]]"), "river.points[1]: within 1 m"},
      {"pairing upside down", Replaced(kGood, "\"minDistance\": 100", "\"minDistance\": 900"),
       "pairing: minDistance above maxDistance"},
      {"nested too deep", Replaced(kGood, "\"seed\": 5", "\"seed\": 5, \"x\": [[[[[[[[[1]]]]]]]]]"),
       "nested deeper than 8"},
      {"too large", kGood + std::string(kMaxCityMapBytes, ' '), "larger than"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CityMapResult r = ParseCityMap(c.text);
    EXPECT_FALSE(r.map);
    EXPECT_NE(r.error.find(c.error), std::string::npos) << "error was: " << r.error;
  }
}

TEST(CityMapReader, LoadsAFileAndNamesAMissingOne) {
  test::TempDir dir;
  const std::string path = (dir / "town.json").string();
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is read back.
  std::ofstream(path) << kGood;
  const CityMapResult loaded = LoadCityMapFile(path);
  ASSERT_TRUE(loaded.map) << loaded.error;
  EXPECT_EQ(loaded.map->name, "Tiny");

  const CityMapResult missing = LoadCityMapFile((dir / "absent.json").string());
  EXPECT_FALSE(missing.map);
  EXPECT_NE(missing.error.find("cannot open map file"), std::string::npos);
}

TEST(CityMapReader, ShippedMapIsBuiltInAndParses) {
  // Checked apart from parsing, so that a text left out of the build is told from a malformed one.
  EXPECT_FALSE(ShippedCityMapText().empty());
  const CityMapResult r = ParseCityMap(ShippedCityMapText());
  ASSERT_TRUE(r.map) << r.error;
  EXPECT_EQ(r.map->name, "Kerbside");
}

}  // namespace
}  // namespace ks
