/*
 * Pins the text form of float and int preferences. FormatPrefFloat writes a float, and
 * ParsePrefFloat and ParsePrefInt read text back, giving no value unless the whole text is
 * acceptable.
 */
#include "engine/prefs/pref_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace ks {
namespace {

// Shortest means the fewest digits that still read back as the same float: the smallest denormal
// is about 1.4e-45, yet "1e-45" is enough to name it.
TEST(PrefsTextTest, FloatsPrintInTheirShortestForm) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {0.5f, "0.5"},
      {1.0f, "1"},
      {0.1f, "0.1"},
      {-2.25f, "-2.25"},
      {16777216.0f, "16777216"},
      {1e10f, "1e+10"},
      {-0.0f, "-0"},
      {std::numeric_limits<float>::denorm_min(), "1e-45"},
      {std::numeric_limits<float>::max(), "3.4028235e+38"},
      {kInf, "inf"},
      {-kInf, "-inf"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatPrefFloat(c.value), c.text);
  }
}

TEST(PrefsTextTest, PrintedFloatsReadBackBitForBit) {
  // A stride through every bit pattern reaches all exponents and both signs.
  for (uint64_t bits = 0; bits <= UINT32_MAX; bits += 65521) {
    // The counter has 64 bits because a uint32_t could never pass UINT32_MAX and the loop would
    // not end.
    const float value = std::bit_cast<float>(static_cast<uint32_t>(bits));
    // The reader refuses "nan", so NaN can't make the round trip.
    if (std::isnan(value)) continue;
    const std::string text = FormatPrefFloat(value);
    const std::optional<float> back = ParsePrefFloat(text);
    ASSERT_TRUE(back) << text;
    // Bits are compared because -0.0f == 0.0f would hide a lost sign.
    ASSERT_EQ(std::bit_cast<uint32_t>(*back), static_cast<uint32_t>(bits)) << text;
  }
}

TEST(PrefsTextTest, FloatReaderIsStrict) {
  EXPECT_EQ(ParsePrefFloat("-inf"), -std::numeric_limits<float>::infinity());
  EXPECT_EQ(ParsePrefFloat("1e-3"), 1e-3f);
  for (const char* bad : {"", " 1", "1 ", "+1", "1.5x", "1.5f", "1,5", "--1", "nan", "NaN", "1e999", "0x10"}) {
    EXPECT_FALSE(ParsePrefFloat(bad)) << '"' << bad << '"';
  }
}

TEST(PrefsTextTest, IntReaderIsStrictAndStaysIn32Bits) {
  EXPECT_EQ(ParsePrefInt("0"), 0);
  EXPECT_EQ(ParsePrefInt("-17"), -17);
  EXPECT_EQ(ParsePrefInt("2147483647"), 2147483647);
  EXPECT_EQ(ParsePrefInt("-2147483648"), -2147483647 - 1);
  for (const char* bad : {"", " 1", "1 ", "+1", "1.0", "1e3", "0x10", "12abc", "2147483648", "-2147483649"}) {
    EXPECT_FALSE(ParsePrefInt(bad)) << '"' << bad << '"';
  }
}

}  // namespace
}  // namespace ks
