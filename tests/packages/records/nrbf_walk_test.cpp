// The walker on records a PlayerData stream never holds but the format allows: nesting, arrays,
// runs of nulls. It must read them or refuse them within its bounds, whatever the counts say.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "packages/records/nrbf_reader.h"
#include "packages/records/nrbf_writer.h"
#include "packages/records/record_test_bytes.h"

namespace ks::nrbf {
namespace {

using test::Hex;
using test::I32;
using test::Str;

// Feeds byte streams to Walk and compares what a visitor was told, or the reason for a refusal,
// with what is expected. RecordingVisitor collects object ids and strings in the order of the
// callbacks, which lets the tests check order as well as content. Header and Chain build streams
// from raw bytes; the last test builds one through Writer instead, pins its bytes and then walks
// it, so both sides are held to the same layout.
class RecordingVisitor : public Visitor {
 public:
  void OnHeader(int32_t rootId) override { root = rootId; }
  // Keeps the id and drops members and values; TypesVisitor below overrides this to look at them.
  void OnClass(int32_t objectId, const ClassInfo&, std::span<const Value>) override { classes.push_back(objectId); }
  // Copies the text, since a string_view owns nothing and the tests read the list after Walk has
  // returned.
  void OnString(int32_t objectId, std::string_view text) override { strings.push_back({objectId, std::string(text)}); }

  int32_t root = 0;
  std::vector<int32_t> classes;
  std::vector<std::pair<int32_t, std::string>> strings;
};

// Seventeen bytes: record type 0, then four int32 values, which are the root id, a header id of -1
// and version 1.0.
std::string Header(int32_t rootId) { return Hex({0x00}) + I32(rootId) + I32(-1) + I32(1) + I32(0); }

// Object 1 of class "Node" holds object 2 in its member "next", which holds object 3, and so on:
// `nested` objects below the top one.
std::string Chain(int nested) {
  // The library comes first because the class record below names it by id 100.
  std::string b = Header(1) + Hex({0x0C}) + I32(100) + Str("Lib");
  // Class record 0x05 for object 1 with one member of binary type 0x02 (Object). The value of that
  // member follows right after the library id.
  b += Hex({0x05}) + I32(1) + Str("Node") + I32(1) + Str("next") + Hex({0x02}) + I32(100);
  // Each new record is the value of the "next" before it, so an object stays open until the ones
  // inside it are done. Chain(2) writes ids 2 and 3 under object 1.
  for (int id = 2; id <= nested + 1; ++id) b += Hex({0x01}) + I32(id) + I32(1);  // ClassWithId, metadata of 1
  return b + Hex({0x0A, 0x0B});                                                  // null, MessageEnd
}

TEST(NrbfWalkTest, NestingIsReadUpToTheLimitAndReportedInnermostFirst) {
  RecordingVisitor visitor;
  std::string reason;
  ASSERT_TRUE(Walk(Chain(kMaxNesting), visitor, &reason)) << reason;
  // The nested objects plus the top one: a limit of 32 gives 33 callbacks, ids 33 down to 1. An
  // object is reported once its values are complete, which puts the innermost first.
  ASSERT_EQ(visitor.classes.size(), static_cast<size_t>(kMaxNesting) + 1);
  EXPECT_EQ(visitor.classes.front(), kMaxNesting + 1);
  EXPECT_EQ(visitor.classes.back(), 1);
  EXPECT_EQ(visitor.root, 1);

  RecordingVisitor deeper;
  // One level more is refused, which pins the limit exactly.
  EXPECT_FALSE(Walk(Chain(kMaxNesting + 1), deeper, &reason));
  EXPECT_NE(reason.find("objects nest deeper than 32"), std::string::npos) << reason;
}

TEST(NrbfWalkTest, ArraysAreWalkedWithoutTrustingTheirCounts) {
  // As a count of Int32 elements this would mean 4,000,000,000 bytes, while the case below
  // supplies eight. A run of nulls takes no bytes per element, so there the same count is fine.
  const int32_t billion = 1000000000;
  // Each body starts with an array record of object id 1, to match the root in the header. The
  // rectangle has rank 2 and lengths 2 and 3, so six Int32 elements, 6 * 4 = 24 bytes. Three
  // lengths of 65536 multiply to 2^48, which would wrap to 0 in 32 bits and pass for an empty
  // array.
  const struct {
    const char* what;
    std::string body;    // the records after the header, root 1, before MessageEnd
    const char* reason;  // empty: the stream is well-formed
  } cases[] = {
      {"a billion nulls in one run", Hex({0x10}) + I32(1) + I32(billion) + Hex({0x0E}) + I32(billion), ""},
      {"objects, a null and a reference in an object array",
       Hex({0x10}) + I32(1) + I32(3) + Hex({0x06}) + I32(5) + Str("s") + Hex({0x0A, 0x09}) + I32(5), ""},
      {"ints", Hex({0x0F}) + I32(1) + I32(2) + Hex({0x08}) + I32(7) + I32(-7), ""},
      {"chars of several bytes", Hex({0x0F}) + I32(1) + I32(2) + Hex({0x03, 0xC3, 0xA9, 'a'}), ""},
      {"a decimal", Hex({0x0F}) + I32(1) + I32(1) + Hex({0x05}) + Str("-12.50"), ""},
      {"strings and a null", Hex({0x11}) + I32(1) + I32(2) + Hex({0x06}) + I32(2) + Str("t") + Hex({0x0A}), ""},
      {"a 2x3 rectangle of ints",
       Hex({0x07}) + I32(1) + Hex({0x02}) + I32(2) + I32(2) + I32(3) + Hex({0x00, 0x08}) + std::string(24, '\1'), ""},
      {"a billion ints in eight bytes", Hex({0x0F}) + I32(1) + I32(billion) + Hex({0x08}) + I32(1) + I32(2),
       "an array runs past the end of the stream"},
      {"a char that is not UTF-8", Hex({0x0F}) + I32(1) + I32(1) + Hex({0x03, 0xFF}),
       "a Char value is not one UTF-8 character"},
      {"a decimal that is no number", Hex({0x0F}) + I32(1) + I32(1) + Hex({0x05}) + Str("1e5"),
       "a Decimal value is not a decimal number"},
      {"nulls past the end of the array", Hex({0x10}) + I32(1) + I32(2) + Hex({0x0D, 0x03}),
       "a run of nulls goes past the end of an array"},
      {"a class where a string belongs", Hex({0x11}) + I32(1) + I32(1) + Hex({0x01}) + I32(2) + I32(1),
       "ClassWithId cannot stand for a member of type String"},
      {"2^48 elements", Hex({0x07}) + I32(1) + Hex({0x02}) + I32(3) + I32(65536) + I32(65536) + I32(65536),
       "an array holds more than 2^31 elements"},
      {"rank 0", Hex({0x07}) + I32(1) + Hex({0x02}) + I32(0), "an array has rank 0"},
      {"a negative length", Hex({0x10}) + I32(1) + I32(-1), "an array length is negative"},
      {"elements of type Null", Hex({0x0F}) + I32(1) + I32(1) + Hex({0x11}), "primitive type 17 cannot hold a value"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingVisitor visitor;
    std::string reason;
    const bool ok = Walk(Header(1) + c.body + Hex({0x0B}), visitor, &reason);
    // An empty reason marks a stream that must be accepted; otherwise the refusal has to contain
    // the given text.
    if (*c.reason == '\0') {
      EXPECT_TRUE(ok) << reason;
    } else {
      EXPECT_FALSE(ok);
      EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    }
  }
}

TEST(NrbfWalkTest, StringsInsideObjectsReachTheVisitor) {
  RecordingVisitor visitor;
  std::string reason;
  // An object array as root 1, whose two elements are string records with ids 4 and 8.
  const std::string bytes = Header(1) + Hex({0x10}) + I32(1) + I32(2) + Hex({0x06}) + I32(4) + Str("four") +
                            Hex({0x06}) + I32(8) + Str("eight") + Hex({0x0B});
  ASSERT_TRUE(Walk(bytes, visitor, &reason)) << reason;
  const std::vector<std::pair<int32_t, std::string>> expected = {{4, "four"}, {8, "eight"}};
  EXPECT_EQ(visitor.strings, expected);
}

TEST(NrbfWalkTest, WriterAndWalkerAgreeOnEveryKindOfMember) {
  // The extra type data differs by kind: a and p carry a primitive type, g a class name, c a class
  // name and a library id, s and o nothing.
  const MemberType members[] = {
      {"a", BinaryType::Primitive, PrimitiveType::Int32},
      {"s", BinaryType::String},
      {"o", BinaryType::Object},
      {"g", BinaryType::SystemClass, PrimitiveType::None, "System.Guid"},
      {"c", BinaryType::Class, PrimitiveType::None, "Other", 2},
      {"p", BinaryType::PrimitiveArray, PrimitiveType::Single},
  };
  Writer w;
  w.SerializedStreamHeader(1, -1);
  w.BinaryLibrary(2, "Lib");
  w.ClassWithMembersAndTypes(1, "Holder", members, 2);
  // Values follow the class record in member order: 5 for a, string 3 for s, a reference to it for
  // o, and nulls for g, c and p.
  w.Int32(5);
  w.BinaryObjectString(3, "x");
  w.MemberReference(3);
  w.ObjectNull();
  w.ObjectNull();
  w.ObjectNull();
  w.MessageEnd();
  // The layout goes by column, not by member: six names, then six binary types, then the extra
  // data in the same order.
  EXPECT_EQ(w.bytes(), Header(1) + Hex({0x0C}) + I32(2) + Hex({0x03}) + "Lib" +      // library 2 "Lib"
                           Hex({0x05}) + I32(1) + Hex({0x06}) + "Holder" + I32(6) +  // class 1, 6 members
                           Hex({0x01, 'a', 0x01, 's', 0x01, 'o', 0x01, 'g', 0x01, 'c', 0x01, 'p'}) +
                           Hex({0x00, 0x01, 0x02, 0x03, 0x04, 0x07}) +  // the binary types
                           Hex({0x08}) +                                // a: Int32
                           Hex({0x0B}) + "System.Guid" +                // g: its class name
                           Hex({0x05}) + "Other" + I32(2) +             // c: class name and library
                           Hex({0x0B}) +                                // p: Single elements
                           I32(2) +                                     // the class's library
                           I32(5) + Hex({0x06}) + I32(3) + Hex({0x01}) + "x" + Hex({0x09}) + I32(3) +
                           Hex({0x0A, 0x0A, 0x0A, 0x0B}));

  class TypesVisitor : public RecordingVisitor {
   public:
    void OnClass(int32_t objectId, const ClassInfo& info, std::span<const Value> values) override {
      // Keeps the base recording as well; without this call classes would stay empty.
      RecordingVisitor::OnClass(objectId, info, values);
      name = info.name;
      library = info.libraryName;
      for (const MemberType& m : info.members) {
        types.push_back(m.type);
        // Turned into an owned string, as it is compared after the walk.
        classNames.push_back(std::string(m.className));
      }
      for (const Value& v : values) kinds.push_back(v.kind);
    }
    std::string name, library;
    std::vector<BinaryType> types;
    std::vector<std::string> classNames;
    std::vector<ValueKind> kinds;
  } visitor;
  std::string reason;
  ASSERT_TRUE(Walk(w.bytes(), visitor, &reason)) << reason;
  EXPECT_EQ(visitor.name, "Holder");
  EXPECT_EQ(visitor.library, "Lib");
  EXPECT_EQ(visitor.types,
            (std::vector<BinaryType>{BinaryType::Primitive, BinaryType::String, BinaryType::Object,
                                     BinaryType::SystemClass, BinaryType::Class, BinaryType::PrimitiveArray}));
  EXPECT_EQ(visitor.classNames, (std::vector<std::string>{"", "", "", "System.Guid", "Other", ""}));
  // The member o stays a Reference even though it names a string that was already read: the walker
  // passes the link on and leaves following it to the visitor.
  EXPECT_EQ(visitor.kinds, (std::vector<ValueKind>{ValueKind::Primitive, ValueKind::String, ValueKind::Reference,
                                                   ValueKind::Null, ValueKind::Null, ValueKind::Null}));
}

}  // namespace
}  // namespace ks::nrbf
