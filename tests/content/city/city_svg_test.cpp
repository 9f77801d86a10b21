/*
 * Generates the shipped city, draws it as SVG text and checks the drawing by counting colours,
 * tags and labels in it against the layout. The same layout is then written to a file, which must
 * hold exactly the text returned in memory.
 */
#include "content/city/city_svg.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/temp_dir.h"

namespace ks {
namespace {

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  // Moves on by one character after a match, so overlapping matches count too.
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Draws the shipped city; under CTest the plan is kept as build/city.svg for people to look at.
TEST(CitySvg, DrawsEveryLayerOfTheShippedCity) {
  const CityMap map = ShippedCityMap();
  const CityLayout city = GenerateCity(map, map.seed);
  const std::string svg = CitySvg(city);
  EXPECT_EQ(svg.rfind("<svg ", 0), 0u);
  EXPECT_NE(svg.find("</svg>"), std::string::npos);
  const size_t volumes = Count(svg, "#ffb300") + Count(svg, "#e53935\" fill-opacity") + Count(svg, "#1e88e5");
  EXPECT_EQ(volumes, city.zones.size() + 6);
  EXPECT_GE(Count(svg, "<polygon"), city.buildings.size() + city.pavements.size() + city.nav.road.triangleCount());
  EXPECT_NE(svg.find(">ServiceStation 4<"), std::string::npos);

  test::TempDir dir;
  std::filesystem::path out = dir / "city.svg";
  // The variable names a folder, and the plan goes beside it, outside the temporary folder.
  if (const char* tmp = std::getenv("KERBSIDE_TEST_TMP")) out = std::filesystem::path(tmp).parent_path() / "city.svg";
  ASSERT_TRUE(WriteCitySvg(city, out.string()));
  std::ifstream in(out);
  std::stringstream written;
  written << in.rdbuf();
  EXPECT_EQ(written.str(), svg);
  // A missing parent folder must be reported as false.
  EXPECT_FALSE(WriteCitySvg(city, (dir / "no-such-folder" / "city.svg").string()));
}

}  // namespace
}  // namespace ks
