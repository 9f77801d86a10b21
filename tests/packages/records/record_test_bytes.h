#pragma once
// Record bytes written out by hand from the layout the reference writer uses, so the tests hold
// the writer and the reader to the format rather than to each other; and a small builder for
// streams a peer might write, or a damaged disk might hold.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "packages/records/player_data.h"

namespace ks::test {

inline std::string Hex(std::initializer_list<uint8_t> bytes) { return std::string(bytes.begin(), bytes.end()); }

inline std::string I32(int32_t value) {
  const auto u = static_cast<uint32_t>(value);
  return Hex({static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
              static_cast<uint8_t>(u >> 24)});
}

inline std::string F32(float value) { return I32(std::bit_cast<int32_t>(value)); }

// A string with its one-byte length prefix; longer strings are spelled out where they are used.
inline std::string Str(std::string_view text) {
  EXPECT_LT(text.size(), 128u) << "spell out the length prefix by hand";
  return static_cast<char>(text.size()) + std::string(text);
}

// Everything in front of the member values: the same for every PlayerData record.
inline std::string PlayerDataPrefix() {
  return
      // SerializationHeaderRecord
      Hex({0x00}) +                    // record type 0
      Hex({0x01, 0x00, 0x00, 0x00}) +  // root id 1
      Hex({0xFF, 0xFF, 0xFF, 0xFF}) +  // header id -1
      Hex({0x01, 0x00, 0x00, 0x00}) +  // major version 1
      Hex({0x00, 0x00, 0x00, 0x00}) +  // minor version 0
      // BinaryLibrary
      Hex({0x0C}) +                    // record type 12
      Hex({0x02, 0x00, 0x00, 0x00}) +  // library id 2
      Hex({0x46}) +                    // name length 70
      "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null" +
      // ClassWithMembersAndTypes
      Hex({0x05}) +                    // record type 5
      Hex({0x01, 0x00, 0x00, 0x00}) +  // object id 1
      Hex({0x0A}) + "PlayerData" +     // class name, 10 bytes
      Hex({0x09, 0x00, 0x00, 0x00}) +  // member count 9
      Hex({0x09}) + "file_Name" + Hex({0x0A}) + "currentRim" + Hex({0x0A}) + "bodyRColor" + Hex({0x0A}) + "bodyGColor" +
      Hex({0x0A}) + "bodyBColor" + Hex({0x0B}) + "PlateRColor" + Hex({0x0B}) + "PlateGColor" + Hex({0x0B}) +
      "PlateBColor" + Hex({0x0C}) + "currentTires" +
      Hex({0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}) +  // binary types: String, then 8 Primitive
      Hex({0x08, 0x0B, 0x0B, 0x0B, 0x0B, 0x0B, 0x0B, 0x08}) +        // Int32, Single x6, Int32
      Hex({0x02, 0x00, 0x00, 0x00});                                 // library id 2
}

inline const std::string kMessageEnd = Hex({0x0B});

// The name as the reference writer puts it: a BinaryObjectString with the third id.
inline std::string NameRecord(std::string_view lengthPrefix, std::string_view text) {
  return Hex({0x06}) + Hex({0x03, 0x00, 0x00, 0x00}) + std::string(lengthPrefix) + std::string(text);
}

inline const std::string kNullName = Hex({0x0A});

// A hand-made record, "Vehicle0.dat", rim 2, body (1, 0.5, 0.25), plate black, tyre level 1, and
// its fields.
inline std::string PlainRecordBytes() {
  return PlayerDataPrefix() + NameRecord(Hex({0x0C}), "Vehicle0.dat") + Hex({0x02, 0x00, 0x00, 0x00}) +  // currentRim 2
         Hex({0x00, 0x00, 0x80, 0x3F}) + Hex({0x00, 0x00, 0x00, 0x3F}) +
         Hex({0x00, 0x00, 0x80, 0x3E}) +                              // 1, 0.5, 0.25
         Hex({0, 0, 0, 0}) + Hex({0, 0, 0, 0}) + Hex({0, 0, 0, 0}) +  // plate 0, 0, 0
         Hex({0x01, 0x00, 0x00, 0x00}) +                              // currentTires 1
         kMessageEnd;
}

inline PlayerData PlainRecord() {
  PlayerData r("Vehicle0.dat", 1.0f, 0.5f, 0.25f, 0, 0, 0);
  r.currentRim = 2;
  r.currentTires = 1;
  return r;
}

// Floats compared by their bits, so -0, NaN payloads and rounding all count.
inline void ExpectSameRecord(const PlayerData& actual, const PlayerData& expected) {
  EXPECT_EQ(actual.file_Name, expected.file_Name);
  EXPECT_EQ(actual.currentRim, expected.currentRim);
  const float PlayerData::*floats[] = {&PlayerData::bodyRColor,  &PlayerData::bodyGColor,  &PlayerData::bodyBColor,
                                       &PlayerData::PlateRColor, &PlayerData::PlateGColor, &PlayerData::PlateBColor};
  for (const auto field : floats) {
    EXPECT_EQ(std::bit_cast<uint32_t>(actual.*field), std::bit_cast<uint32_t>(expected.*field));
  }
  EXPECT_EQ(actual.currentTires, expected.currentTires);
}

}  // namespace ks::test
