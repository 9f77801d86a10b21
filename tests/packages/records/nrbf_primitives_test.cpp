// The small pieces every record is built from: the 7-bit string length and the UTF-8 check.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "packages/records/length_prefix.h"
#include "packages/records/record_test_bytes.h"
#include "packages/records/utf8.h"

namespace ks::nrbf {
namespace {

using test::Hex;

// Runs fixed tables through AppendLengthPrefix, DecodeLengthPrefix and IsValidUtf8. Lengths go
// both ways, from number to bytes and back, while malformed prefixes go to the decoder alone. The
// decoder answers with a status and hands the value and the byte count back through pointers, so
// the tests check those as well.
TEST(LengthPrefixTest, EncodesAtEachByteBoundaryAndReadsBack) {
  // Seven bits go into each byte, lowest group first, with the top bit set while more follow. 200
  // is 1 * 128 + 72, so it becomes 72 + 128 = 0xC8 and then 0x01.
  const struct {
    uint32_t length;
    std::string bytes;
  } cases[] = {
      {0, Hex({0x00})},
      {127, Hex({0x7F})},
      {128, Hex({0x80, 0x01})},
      {200, Hex({0xC8, 0x01})},
      {16383, Hex({0xFF, 0x7F})},
      {16384, Hex({0x80, 0x80, 0x01})},
      {65536, Hex({0x80, 0x80, 0x04})},
      {2097152, Hex({0x80, 0x80, 0x80, 0x01})},
      {268435456, Hex({0x80, 0x80, 0x80, 0x80, 0x01})},
      {2147483647, Hex({0xFF, 0xFF, 0xFF, 0xFF, 0x07})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    std::string encoded = "x";  // appends, leaving what was there
    AppendLengthPrefix(c.length, encoded);
    EXPECT_EQ(encoded, "x" + c.bytes);

    uint32_t length = 0;
    size_t used = 0;
    // The added tail shows that decoding stops at the end of the prefix: used must count the
    // prefix alone.
    ASSERT_EQ(DecodeLengthPrefix(c.bytes + "tail", &length, &used), LengthPrefixStatus::Ok);
    EXPECT_EQ(length, c.length);
    EXPECT_EQ(used, c.bytes.size());
  }
  std::string out;
  // 2^31 is one more than the largest length in the table and must throw rather than be written.
  EXPECT_THROW(AppendLengthPrefix(0x80000000u, out), std::invalid_argument);
}

TEST(LengthPrefixTest, RefusesTruncatedAndOverlongForms) {
  const struct {
    std::string bytes;
    LengthPrefixStatus status;
  } cases[] = {
      {"", LengthPrefixStatus::Truncated},
      {Hex({0x80}), LengthPrefixStatus::Truncated},
      {Hex({0xFF, 0xFF, 0xFF, 0xFF}), LengthPrefixStatus::Truncated},
      {Hex({0xFF, 0xFF, 0xFF, 0xFF, 0x08}), LengthPrefixStatus::TooLong},        // bit 31 set
      {Hex({0x80, 0x80, 0x80, 0x80, 0x80, 0x00}), LengthPrefixStatus::TooLong},  // a sixth byte
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    // Marker values: a refused prefix must leave both outputs as they were.
    uint32_t length = 12345;
    size_t used = 99;
    EXPECT_EQ(DecodeLengthPrefix(c.bytes, &length, &used), c.status);
    EXPECT_EQ(length, 12345u);
    EXPECT_EQ(used, 99u);
  }
}

TEST(Utf8Test, AcceptsWellFormedTextOnly) {
  const struct {
    std::string text;
    bool valid;
  } cases[] = {
      {"", true},
      {"plain", true},
      {Hex({0xC2, 0xA9}), true},               // U+00A9
      {Hex({0xEF, 0xBF, 0xBF}), true},         // U+FFFF
      {Hex({0xF4, 0x8F, 0xBF, 0xBF}), true},   // U+10FFFF, the last one
      {Hex({0x80}), false},                    // a continuation byte alone
      {Hex({0xC0, 0x80}), false},              // an overlong NUL
      {Hex({0xE0, 0x80, 0xAF}), false},        // an overlong '/'
      {Hex({0xED, 0xA0, 0x80}), false},        // a surrogate
      {Hex({0xF4, 0x90, 0x80, 0x80}), false},  // past U+10FFFF
      {Hex({0xE2, 0x82}), false},              // cut short
      {Hex({0xFF}), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    EXPECT_EQ(IsValidUtf8(c.text), c.valid);
    // Between ASCII letters a cut sequence meets 'o' where a continuation byte belongs, so the
    // check cannot rest on the end of the input alone.
    EXPECT_EQ(IsValidUtf8("ok" + c.text + "ok"), c.valid);
  }
}

}  // namespace
}  // namespace ks::nrbf
