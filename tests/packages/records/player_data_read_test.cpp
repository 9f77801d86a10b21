// What the reader takes from a peer and what it refuses. A peer may order members differently,
// name the string by reference, add libraries and ids of its own or leave bytes after the end;
// anything else that is not a PlayerData stream is no record, with one line saying why.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "packages/records/player_data_codec.h"
#include "packages/records/record_test_bytes.h"

namespace ks {
namespace {

using test::F32;
using test::Hex;
using test::I32;
using test::Str;

// Decodes PlayerData streams that depart from the reference layout and checks either the resulting
// record or the reason for the refusal. Stream holds the parts of a valid stream as fields with
// defaults, With applies a change to a fresh one, and Bytes joins the parts in stream order. The
// unchanged builder is compared with the hand-written bytes, since the bent cases mean little
// unless their starting point is right. The last test cuts the reference bytes at each length
// short of the whole.
const std::string kLibrary = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// Describes the declaration of a member; its value sits apart, at the same index of
// Stream::values.
struct Member {
  std::string name;
  // The cases use 0 for Primitive, 1 for String and 2 for Object.
  uint8_t type;       // binary type
  // 8 is Int32 and 11 is Single; Bytes leaves this out for the other binary types.
  uint8_t primitive;  // for Primitive members
};

// A PlayerData stream laid out field by field, to be bent one part at a time.
struct Stream {
  // Has to be the id of a class instance in the stream; by default it equals objectId.
  int32_t rootId = 1;
  int32_t major = 1;
  int32_t minor = 0;
  // Defines library 2, which libraryId refers to. 0x46 is the length of kLibrary, 70 bytes, so
  // that text cannot change its length without this byte.
  std::string libraries = Hex({0x0C}) + I32(2) + Hex({0x46}) + kLibrary;
  // 0x05 is a class from a library; 0x04 is a system class, which has no library id at its end.
  uint8_t classRecord = 0x05;
  int32_t objectId = 1;
  std::string className = "PlayerData";
  // The member count in the stream comes from the size of this list, so a case that adds or drops
  // a member changes values as well to keep the two in step.
  std::vector<Member> members = {{"file_Name", 1, 0},    {"currentRim", 0, 8},   {"bodyRColor", 0, 11},
                                 {"bodyGColor", 0, 11},  {"bodyBColor", 0, 11},  {"PlateRColor", 0, 11},
                                 {"PlateGColor", 0, 11}, {"PlateBColor", 0, 11}, {"currentTires", 0, 8}};
  int32_t libraryId = 2;
  // One entry per member, in member order.
  std::vector<std::string> values = {test::NameRecord(Hex({0x0C}), "Vehicle0.dat"),
                                     I32(2),
                                     F32(1),
                                     F32(0.5f),
                                     F32(0.25f),
                                     F32(0),
                                     F32(0),
                                     F32(0),
                                     I32(1)};
  // Later strings and instances go here, which is how a reference can point forward.
  std::string afterClass;  // records between the class and MessageEnd
  std::string end = test::kMessageEnd;

  // Joins the parts without checking them, so a case can produce a stream that contradicts itself.
  std::string Bytes() const {
    std::string b = Hex({0x00}) + I32(rootId) + I32(-1) + I32(major) + I32(minor) + libraries;
    // A char plus a std::string gives a string, so the record type goes in as one raw byte and not
    // as a number.
    b += static_cast<char>(classRecord) + I32(objectId) + Str(className) + I32(static_cast<int32_t>(members.size()));
    // Three passes, because the format stores the names, the binary types and the extra type data
    // as separate lists.
    for (const Member& m : members) b += Str(m.name);
    for (const Member& m : members) b += static_cast<char>(m.type);
    for (const Member& m : members) {
      // String and Object carry no extra type data, so a byte for them would shift what follows.
      if (m.type == 0) b += static_cast<char>(m.primitive);
    }
    // After a system class these four bytes would be taken for the start of its first value.
    if (classRecord == 0x05) b += I32(libraryId);
    for (const std::string& v : values) b += v;
    return b + afterClass + end;
  }
};

// Each call starts from a new Stream, so no case sees the changes of another.
Stream With(const std::function<void(Stream&)>& change) {
  Stream s;
  change(s);
  return s;
}

// The plain record under another name; nullopt stands for a null name.
PlayerData Named(std::optional<std::string> name) {
  PlayerData r = test::PlainRecord();
  r.file_Name = std::move(name);
  return r;
}

TEST(PlayerDataReadTest, TheBuilderSpeaksTheReferenceLayout) {
  // The other cases bend this stream; it must start out as the record spelled out by hand.
  EXPECT_EQ(Stream().Bytes(), test::PlainRecordBytes());
}

TEST(PlayerDataReadTest, TakesWhatAPeerMayLegallyWrite) {
  // padding.substr(n) leaves 1048576 - n zeros, so a record of n bytes plus that padding is
  // exactly 1 MiB, the largest stream accepted. The refusing test appends a full 1 MiB and so goes
  // over.
  const std::string padding(size_t{1} << 20, '\0');
  const struct {
    const char* what;
    std::string bytes;
    PlayerData expected;
  } cases[] = {
      {"members in reverse order", With([](Stream& s) {
                                     // Declarations and values are turned round together, so each
                                     // value still stands under its own member; the reader has to
                                     // match by name and not by position.
                                     std::reverse(s.members.begin(), s.members.end());
                                     std::reverse(s.values.begin(), s.values.end());
                                   }).Bytes(),
       test::PlainRecord()},
      {"the name as a reference to a string written after the object", With([](Stream& s) {
                                                                         // String 3 has not been read when the member is, so
                                                                         // the reference can be resolved only after the later
                                                                         // records are in.
                                                                         s.values[0] = Hex({0x09}) + I32(3);
                                                                         s.afterClass =
                                                                             Hex({0x06}) + I32(3) + Str("Later.dat");
                                                                       }).Bytes(),
       Named("Later.dat")},
      {"the name as a run of one null", With([](Stream& s) {
                                          // 0x0D holds its count in one byte, 0x0E in an int32; in
                                          // both forms a run of one equals a single null.
                                          s.values[0] = Hex({0x0D, 0x01});
                                        }).Bytes(),
       Named(std::nullopt)},
      {"the name as a counted run of one null", With([](Stream& s) { s.values[0] = Hex({0x0E}) + I32(1); }).Bytes(),
       Named(std::nullopt)},
      {"bytes after MessageEnd", test::PlainRecordBytes() + "garbage\x05\x06", test::PlainRecord()},
      {"trailing bytes up to the stream limit",
       test::PlainRecordBytes() + padding.substr(test::PlainRecordBytes().size()), test::PlainRecord()},
      {"other libraries, a library in front of the string, other ids",
       With([](Stream& s) {
         // Library 7 is not used by the class and must not disturb the lookup of library 2.
         s.libraries = Hex({0x0C}) + I32(7) + Str("Other, Version=1.0") + s.libraries;
         // A library record may come before the string that fills the member, and object ids may
         // be negative.
         s.values[0] = Hex({0x0C}) + I32(40) + Str("Third") + Hex({0x06}) + I32(-5) + Str("Vehicle0.dat");
       }).Bytes(),
       test::PlainRecord()},
      {"the root is a later instance sharing the first one's members",
       With([](Stream& s) {
         // The header picks object 5, so object 1 is read in full but is not the result. The
         // second record repeats no names or types; its nine values rely on the order object 1
         // declared.
         s.rootId = 5;
         // ClassWithId: object 5, members as declared by object 1
         s.afterClass = Hex({0x01}) + I32(5) + I32(1) + Hex({0x06}) + I32(6) + Str("Second.dat") + I32(9) + F32(0.1f) +
                        F32(0.2f) + F32(0.3f) + F32(0.4f) + F32(0.5f) + F32(0.6f) + I32(8);
       }).Bytes(),
       [] {
         // The constructor takes the name and the six colours, so rim and tires are set
         // afterwards.
         PlayerData r("Second.dat", 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f);
         r.currentRim = 9;
         r.currentTires = 8;
         return r;
       }()},
      {"a name of exactly 64 KiB",
       With([](Stream& s) {
         // The length bytes 0x80, 0x80, 0x04 give 4 * 16384 = 65536, the longest string accepted.
         s.values[0] = Hex({0x06}) + I32(3) + Hex({0x80, 0x80, 0x04}) + std::string(65536, 'k');
       }).Bytes(),
       Named(std::string(65536, 'k'))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const PlayerDataRead read = DecodePlayerData(c.bytes);
    ASSERT_TRUE(read.record) << read.reason;
    test::ExpectSameRecord(*read.record, c.expected);
  }
}

TEST(PlayerDataReadTest, RefusesEveryDamagedOrForeignStreamWithOneLine) {
  // Changes the declaration and leaves the value bytes alone. Int32 and Single are both four bytes
  // wide, so swapping them keeps the rest of the stream in place and the type is the one thing
  // wrong.
  const auto swapType = [](const char* name, uint8_t type, uint8_t primitive) {
    // Captures by copy, because the returned lambda outlives the parameters of this call.
    return [=](Stream& s) {
      for (Member& m : s.members) {
        if (m.name == name) m = {name, type, primitive};
      }
    };
  };
  // The 109 bytes used by the last cases are 17 for the header, 76 for the library record (1 + 4 +
  // 1 + 70), 5 for the class record's type and object id, and 11 for the class name with its
  // length byte.
  const struct {
    const char* what;
    std::string bytes;
    const char* reason;  // a part of the reason that names the fault
  } cases[] = {
      {"empty input", "", "the stream ends inside a record at byte 0"},
      {"no header record", Hex({0x01}) + test::PlainRecordBytes().substr(1), "does not start with a header"},
      {"another format version", With([](Stream& s) { s.major = 2; }).Bytes(), "unknown format version 2.0"},
      {"another class", With([](Stream& s) { s.className = "PlayerDatum"; }).Bytes(),
       "class 'PlayerDatum', not PlayerData"},
      {"a namespace", With([](Stream& s) { s.className = "Game.PlayerData"; }).Bytes(),
       "class 'Game.PlayerData', not PlayerData"},
      {"another library", With([](Stream& s) {
                            s.libraries = Hex({0x0C}) + I32(2) + Str("Assembly-CSharp-firstpass, Version=0.0.0.0");
                          }).Bytes(),
       "from library 'Assembly-CSharp-firstpass, Version=0.0.0.0'"},
      {"a system class", With([](Stream& s) { s.classRecord = 0x04; }).Bytes(), "from the system library"},
      {"an int member typed Single", With(swapType("currentRim", 0, 11)).Bytes(),
       "member currentRim is typed Single, not Int32"},
      {"a float member typed Int32", With(swapType("PlateGColor", 0, 8)).Bytes(),
       "member PlateGColor is typed Int32, not Single"},
      {"the name typed Object", With(swapType("file_Name", 2, 0)).Bytes(), "file_Name is typed Object, not String"},
      {"the name typed Int32", With([&](Stream& s) {
                                 // The value changes too: a string record under an Int32 member
                                 // would be read as four bytes of number and put the rest out of
                                 // step.
                                 swapType("file_Name", 0, 8)(s);
                                 s.values[0] = I32(4);
                               }).Bytes(),
       "file_Name is typed Int32, not String"},
      {"a member missing", With([](Stream& s) {
                             // Both lists lose their last entry, so the stream stays well-formed
                             // and the absent currentTires is the one fault.
                             s.members.pop_back();
                             s.values.pop_back();
                           }).Bytes(),
       "member currentTires is missing"},
      {"a member twice", With([](Stream& s) {
                           // members[1] is currentRim; its second declaration gets a value of its
                           // own, 5.
                           s.members.push_back(s.members[1]);
                           s.values.push_back(I32(5));
                         }).Bytes(),
       "member currentRim appears twice"},
      {"a member the class does not have", With([](Stream& s) {
                                             // The line break in the name must come back escaped
                                             // as \x0a, or the reason would no longer be one line.
                                             s.members.push_back({"colour\n", 0, 8});
                                             s.values.push_back(I32(5));
                                           }).Bytes(),
       "PlayerData has no member 'colour\\x0a'"},
      {"a string past the end", With([](Stream& s) {
                                  // 0x64 promises 100 bytes and five follow. MessageEnd is dropped
                                  // too, so nothing comes after the cut.
                                  s.values = {Hex({0x06}) + I32(3) + Hex({0x64}) + "short"};
                                  s.end = "";
                                }).Bytes(),
       "the stream ends inside a string"},
      {"a string over 64 KiB", With([](Stream& s) {
                                 // 0x81, 0x80, 0x04 is 1 + 65536, one byte over the limit. The
                                 // bytes are really there, so it is the limit that refuses the
                                 // string and not the end of the stream.
                                 s.values[0] = Hex({0x06}) + I32(3) + Hex({0x81, 0x80, 0x04}) + std::string(65537, 'k');
                               }).Bytes(),
       "a string of 65537 bytes is over the limit of 65536"},
      {"a length of six bytes", With([](Stream& s) {
                                  // The fifth byte still has its top bit set and so calls for a
                                  // sixth.
                                  s.values[0] = Hex({0x06}) + I32(3) + Hex({0x80, 0x80, 0x80, 0x80, 0x80, 0x00});
                                }).Bytes(),
       "a string length takes more than 5 bytes"},
      {"a length past 2^31", With([](Stream& s) {
                               // Five bytes, but 0x0F in the last one sets bit 31: 15 * 2^28 is
                               // already more than 2^31 - 1. The reason is the same as for a sixth
                               // byte.
                               s.values[0] = Hex({0x06}) + I32(3) + Hex({0xFF, 0xFF, 0xFF, 0xFF, 0x0F});
                             }).Bytes(),
       "a string length takes more than 5 bytes"},
      {"a name that is not UTF-8", With([](Stream& s) {
                                     // The length of 2 matches the bytes, so the refusal comes
                                     // from the text itself: 0xC3 wants a continuation byte and
                                     // 0x28 is none.
                                     s.values[0] = Hex({0x06}) + I32(3) + Hex({0x02, 0xC3, 0x28});
                                   }).Bytes(),
       "a string is not UTF-8"},
      {"a stream over 1 MiB", test::PlainRecordBytes() + std::string(size_t{1} << 20, '\0'),
       "bytes is over the limit of 1048576"},
      {"a reference to nothing", With([](Stream& s) { s.values[0] = Hex({0x09}) + I32(7); }).Bytes(),
       "a reference names object 7, which the stream does not hold"},
      {"a reference to the object itself", With([](Stream& s) { s.values[0] = Hex({0x09}) + I32(1); }).Bytes(),
       "file_Name refers to object 1, which is not a string"},
      {"an id used twice", With([](Stream& s) { s.values[0] = Hex({0x06}) + I32(1) + Str("Vehicle0.dat"); }).Bytes(),
       "object id 1 is used twice"},
      {"a library never defined", With([](Stream& s) { s.libraryId = 9; }).Bytes(),
       "library id 9 is not defined before its use"},
      {"a library id defined twice", With([](Stream& s) { s.libraries += s.libraries; }).Bytes(),
       "library id 2 is used twice"},
      {"no MessageEnd", With([](Stream& s) { s.end = ""; }).Bytes(), "the stream ends inside a record"},
      {"an unknown record type", Hex({0x00}) + I32(1) + I32(-1) + I32(1) + I32(0) + Hex({0x20}),
       "record type 32 cannot stand where an object belongs"},
      {"a remoting method call", Hex({0x00}) + I32(1) + I32(-1) + I32(1) + I32(0) + Hex({0x15}),
       "MethodCall cannot stand where an object belongs"},
      {"a class record without member types", With([](Stream& s) { s.classRecord = 0x03; }).Bytes(),
       "a class record without member types cannot be read"},
      {"a root id no object has", With([](Stream& s) { s.rootId = 9; }).Bytes(),
       "the header names root object 9, which the stream does not hold"},
      {"a root that is a string", With([](Stream& s) { s.rootId = 3; }).Bytes(),
       "the top object is not a class instance"},
      {"a typed primitive for the name", With([](Stream& s) {
                                           // Record type 8, primitive type 8 for Int32, then the
                                           // value 3: complete in itself, but no string.
                                           s.values[0] = Hex({0x08, 0x08}) + I32(3);
                                         }).Bytes(),
       "MemberPrimitiveTyped cannot stand for a member of type String"},
      {"a run of nulls over an int", With([](Stream& s) {
                                       // The run of two takes the place of the name and
                                       // currentRim. The name may be null, an Int32 may not.
                                       s.values.erase(s.values.begin(), s.values.begin() + 2);
                                       s.values.insert(s.values.begin(), Hex({0x0D, 0x02}));
                                     }).Bytes(),
       "a run of nulls covers a primitive member"},
      {"an empty run of nulls", With([](Stream& s) {
                                  // A count of 0 would fill no member and leave file_Name without
                                  // a value.
                                  s.values[0] = Hex({0x0D, 0x00});
                                }).Bytes(),
       "a run of nulls is empty"},
      // The prefix up to the class record's member count is 109 bytes.
      {"more members than a class may have", test::PlayerDataPrefix().substr(0, 109) + I32(5000),
       "a class declares 5000 members"},
      {"a member count past the end", test::PlayerDataPrefix().substr(0, 109) + I32(1000) + Str("file_Name"),
       "the stream ends inside a member list"},
      {"a negative member count", test::PlayerDataPrefix().substr(0, 109) + I32(-1), "a class declares -1 members"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const PlayerDataRead read = DecodePlayerData(c.bytes);
    EXPECT_FALSE(read.record);
    EXPECT_NE(read.reason.find(c.reason), std::string::npos) << read.reason;
    // Holds even when the reason quotes a name taken from the stream.
    EXPECT_EQ(read.reason.find('\n'), std::string::npos) << read.reason;
  }
}

TEST(PlayerDataReadTest, EveryCutOfARecordIsNoRecord) {
  const std::string whole = test::PlainRecordBytes();
  // Runs from empty input up to one byte short of the whole, where just MessageEnd is cut off.
  for (size_t length = 0; length < whole.size(); ++length) {
    const PlayerDataRead read = DecodePlayerData(whole.substr(0, length));
    EXPECT_FALSE(read.record) << length;
    // The reason must name the cut, so a half-read value may not surface as some other fault.
    EXPECT_NE(read.reason.find("the stream ends inside"), std::string::npos) << length << ": " << read.reason;
  }
}

}  // namespace
}  // namespace ks
