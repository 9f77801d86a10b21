// The exact bytes of records: what the writer must produce and what the reader must take back,
// both checked against the reference layout spelled out by hand.
#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <string>

#include "packages/records/player_data_codec.h"
#include "packages/records/record_test_bytes.h"

namespace ks {
namespace {

using test::Hex;

// Holds one table of records beside their exact bytes and uses it in both directions:
// EncodePlayerData must produce the bytes and DecodePlayerData must turn them back into the
// record. Cases stores just the part that differs, and the tests put the shared prefix in front.
// Two more tests go without written-out streams: a round trip through both functions, and names
// that the encoder must refuse with a reason.
struct BytesCase {
  const char* what;
  PlayerData record;
  std::string values;  // the bytes after the shared prefix, up to and including MessageEnd
};

// Arguments follow the order of the values in the stream: name, rim, three body colours, three
// plate colours, tires. A nullopt name means null, which the table keeps apart from an empty name.
PlayerData Make(std::optional<std::string> name, int32_t rim, float br, float bg, float bb, float pr, float pg,
                float pb, int32_t tires) {
  PlayerData r;
  r.file_Name = std::move(name);
  r.currentRim = rim;
  r.bodyRColor = br;
  r.bodyGColor = bg;
  r.bodyBColor = bb;
  r.PlateRColor = pr;
  r.PlateGColor = pg;
  r.PlateBColor = pb;
  r.currentTires = tires;
  return r;
}

std::vector<BytesCase> Cases() {
  const std::string zeroInt = Hex({0, 0, 0, 0});
  // Six floats of four bytes each, for the body and plate colours.
  const std::string zeroFloats = Hex({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  // Built from bits so that the payload of 1 is certain; a codec that replaced it with a standard
  // NaN would lose that bit.
  const float nan = std::bit_cast<float>(uint32_t{0x7FC00001});
  // The first case cuts off the prefix because the tests add it again. The non-ASCII name has nine
  // characters, but its length is 5 for "Taxi " and 2 + 2 + 3 + 4 for the rest, which is 16 or
  // 0x10.
  return {
      {"plain values", test::PlainRecord(), test::PlainRecordBytes().substr(test::PlayerDataPrefix().size())},
      {"empty name", Make("", 0, 0, 0, 0, 0, 0, 0, 0),
       test::NameRecord(Hex({0x00}), "") + zeroInt + zeroFloats + zeroInt + test::kMessageEnd},
      {"null name: ObjectNull and no string id", Make(std::nullopt, 0, 0, 0, 0, 0, 0, 0, 0),
       test::kNullName + zeroInt + zeroFloats + zeroInt + test::kMessageEnd},
      {"non-ASCII name: the prefix counts UTF-8 bytes", Make("Taxi Čé€😀", 0, 0, 0, 0, 0, 0, 0, 0),
       test::NameRecord(Hex({0x10}), Hex({0x54, 0x61, 0x78, 0x69, 0x20, 0xC4, 0x8C, 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0,
                                          0x9F, 0x98, 0x80})) +
           zeroInt + zeroFloats + zeroInt + test::kMessageEnd},
      {"200-byte name: a two-byte length", Make(std::string(200, 'x'), 0, 0, 0, 0, 0, 0, 0, 0),
       test::NameRecord(Hex({0xC8, 0x01}), std::string(200, 'x')) + zeroInt + zeroFloats + zeroInt + test::kMessageEnd},
      {"negative ints", Make("n", -1, 0, 0, 0, 0, 0, 0, INT32_MIN),
       test::NameRecord(Hex({0x01}), "n") + Hex({0xFF, 0xFF, 0xFF, 0xFF}) + zeroFloats + Hex({0x00, 0x00, 0x00, 0x80}) +
           test::kMessageEnd},
      {"float bit patterns", Make("f", 7, 0.1f, 0.333f, -2.0f, -0.0f, std::numeric_limits<float>::infinity(), nan, 3),
       test::NameRecord(Hex({0x01}), "f") + Hex({0x07, 0x00, 0x00, 0x00}) + Hex({0xCD, 0xCC, 0xCC, 0x3D}) +  // 0.1f
           Hex({0xFA, 0x7E, 0xAA, 0x3E}) +                                                                   // 0.333f
           Hex({0x00, 0x00, 0x00, 0xC0}) +                                                                   // -2
           Hex({0x00, 0x00, 0x00, 0x80}) +                                                                   // -0
           Hex({0x00, 0x00, 0x80, 0x7F}) +  // +infinity
           Hex({0x01, 0x00, 0xC0, 0x7F}) +  // a quiet NaN with a payload, kept bit for bit
           Hex({0x03, 0x00, 0x00, 0x00}) + test::kMessageEnd},
  };
}

TEST(PlayerDataBytesTest, WriterProducesTheReferenceBytes) {
  for (const BytesCase& c : Cases()) {
    SCOPED_TRACE(c.what);
    const std::optional<std::string> bytes = EncodePlayerData(c.record);
    // Stops the test when encoding failed, before the next line dereferences an empty optional.
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, test::PlayerDataPrefix() + c.values);
  }
}

TEST(PlayerDataBytesTest, ReaderTakesTheReferenceBytesBack) {
  for (const BytesCase& c : Cases()) {
    SCOPED_TRACE(c.what);
    const PlayerDataRead read = DecodePlayerData(test::PlayerDataPrefix() + c.values);
    ASSERT_TRUE(read.record) << read.reason;
    EXPECT_EQ(read.reason, "");
    // One case holds a NaN, which is unequal to itself, so a plain == on the floats could not
    // confirm it.
    test::ExpectSameRecord(*read.record, c.record);
  }
}

TEST(PlayerDataBytesTest, RoundTripKeepsEveryField) {
  // The colours reach towards the ends of the float range: 1e-45f rounds to the smallest subnormal
  // and 3.4e38f lies just under the maximum, so flushing small values to zero would show.
  PlayerData r("Vehicle12.dat", 0.123456789f, 1e-38f, 3.4e38f, 1e-45f, 0.999999f, 0.5f);
  r.currentRim = INT32_MAX;
  r.currentTires = 41;
  const PlayerData records[] = {r, PlayerData("", 0, 0, 0, 0, 0, 0),
                                PlayerData(std::string(65536, 'z'), 1, 1, 1, 1, 1, 1)};
  for (const PlayerData& record : records) {
    const std::optional<std::string> bytes = EncodePlayerData(record);
    ASSERT_TRUE(bytes);
    const PlayerDataRead read = DecodePlayerData(*bytes);
    ASSERT_TRUE(read.record) << read.reason;
    test::ExpectSameRecord(*read.record, record);
  }
}

TEST(PlayerDataBytesTest, WriterRefusesNamesTheReaderWouldRefuse) {
  // In the second name 0xC3 opens a two-byte character, but 0x28 is '(' and no continuation byte.
  const struct {
    std::string name;
    const char* reason;
  } cases[] = {
      {std::string(65537, 'x'), "the name is longer than 65536 bytes"},
      {Hex({'a', 0xC3, 0x28}), "the name is not UTF-8"},
      {Hex({0xED, 0xA0, 0x80}), "the name is not UTF-8"},  // a surrogate
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    std::string reason;
    // The reason comes back through an optional second argument, which the other tests leave out.
    EXPECT_FALSE(EncodePlayerData(PlayerData(c.name, 0, 0, 0, 0, 0, 0), &reason));
    EXPECT_EQ(reason, c.reason);
  }
}

}  // namespace
}  // namespace ks
