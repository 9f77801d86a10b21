/*
 * Converts a PlayerData to and from a stream holding one class instance. Encoding checks the name,
 * then emits a fixed sequence of records through the writer. Decoding lets the walker drive a
 * visitor, which gathers strings as they come and takes fields only from the object the header
 * named as root. A name given by reference is looked up after the walk, once all strings have been
 * reported, so the visitor's result is asked for last. Both directions depend on the order of
 * kMembers.
 */
#include "packages/records/player_data_codec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <vector>

#include "packages/records/nrbf_reader.h"
#include "packages/records/nrbf_writer.h"
#include "packages/records/utf8.h"

namespace ks {

namespace {

using nrbf::BinaryType;
using nrbf::PrimitiveType;

// The record's members in the order the class declares them; the writer keeps this order.
constexpr std::array<nrbf::MemberType, 9> kMembers = {{
    {"file_Name", BinaryType::String},
    {"currentRim", BinaryType::Primitive, PrimitiveType::Int32},
    {"bodyRColor", BinaryType::Primitive, PrimitiveType::Single},
    {"bodyGColor", BinaryType::Primitive, PrimitiveType::Single},
    {"bodyBColor", BinaryType::Primitive, PrimitiveType::Single},
    {"PlateRColor", BinaryType::Primitive, PrimitiveType::Single},
    {"PlateGColor", BinaryType::Primitive, PrimitiveType::Single},
    {"PlateBColor", BinaryType::Primitive, PrimitiveType::Single},
    {"currentTires", BinaryType::Primitive, PrimitiveType::Int32},
}};

// The ids the reference writer hands out, in the order it meets things.
constexpr int32_t kObjectId = 1;
constexpr int32_t kLibraryId = 2;
// Used only when there is a name; a null name is written without an id.
constexpr int32_t kNameId = 3;
constexpr int32_t kNoHeaderId = -1;

// Text from the data, made safe for a one-line reason: printable ASCII kept, the rest escaped,
// long texts cut.
std::string Quote(std::string_view text) {
  constexpr size_t kShown = 80;  // enough for a whole library display name
  static constexpr char kHex[] = "0123456789abcdef";
  std::string quoted = "'";
  // The cut counts input bytes, so 80 unprintable ones still give 320 characters of escapes.
  for (size_t i = 0; i < text.size() && i < kShown; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // The quote and the backslash are escaped too, so neither can be mistaken for the closing
    // quote or for an escape added here. A newline comes out as \x0a.
    if (c >= 0x20 && c < 0x7F && c != '\\' && c != '\'') {
      quoted.push_back(static_cast<char>(c));
    } else {
      quoted += "\\x";
      quoted.push_back(kHex[c >> 4]);
      quoted.push_back(kHex[c & 0xF]);
    }
  }
  if (text.size() > kShown) quoted += "...";
  return quoted + "'";
}

std::string TypeText(const nrbf::MemberType& member) {
  if (member.type != BinaryType::Primitive) return nrbf::BinaryTypeName(member.type);
  switch (member.primitive) {
    case PrimitiveType::Int32:
      return "Int32";
    case PrimitiveType::Single:
      return "Single";
    default:
      return "primitive type " + std::to_string(static_cast<int>(member.primitive));
  }
}

// Picks the top object out of the walk and maps its members onto the fields by name.
class PlayerDataVisitor : public nrbf::Visitor {
 public:
  void OnHeader(int32_t rootId) override { rootId_ = rootId; }

  // The text is kept as a view, not copied, so the memory behind it must stay valid until Result
  // has run.
  void OnString(int32_t objectId, std::string_view text) override { strings_.push_back({objectId, text}); }

  void OnClass(int32_t objectId, const nrbf::ClassInfo& info, std::span<const nrbf::Value> values) override {
    // Other instances in the stream are passed over without a complaint. The comparison needs
    // OnHeader to have run first, since rootId_ starts at 0.
    if (objectId != rootId_) return;
    rootFound_ = true;
    if (info.system || info.libraryName != kPlayerDataLibraryName) {
      problem_ = "the top object is of class " + Quote(info.name) + " from " +
                 (info.system ? std::string("the system library") : "library " + Quote(info.libraryName));
      return;
    }
    if (info.name != kPlayerDataClassName) {
      problem_ = "the top object is of class " + Quote(info.name) + ", not PlayerData";
      return;
    }
    // Together with the final loop this demands each of the nine members exactly once, while
    // leaving their order free.
    std::array<bool, kMembers.size()> seen{};
    for (size_t i = 0; i < info.members.size(); ++i) {
      const nrbf::MemberType& member = info.members[i];
      // `field` is the member's place in kMembers, not in the stream: if currentTires is declared
      // first, i is 0 but field is 8.
      size_t field = 0;
      while (field < kMembers.size() && kMembers[field].name != member.name) ++field;
      if (field == kMembers.size()) {
        problem_ = "PlayerData has no member " + Quote(member.name);
        return;
      }
      if (seen[field]) {
        problem_ = "member " + std::string(member.name) + " appears twice";
        return;
      }
      seen[field] = true;
      const nrbf::MemberType& expected = kMembers[field];
      // The primitive type is compared only for Primitive members; for file_Name the match on
      // String is enough.
      if (member.type != expected.type ||
          (member.type == BinaryType::Primitive && member.primitive != expected.primitive)) {
        problem_ =
            "member " + std::string(member.name) + " is typed " + TypeText(member) + ", not " + TypeText(expected);
        return;
      }
      // Fields are stored before the later members have been checked, so after a problem record_
      // may be half filled. Result looks at problem_ first for that reason.
      Take(field, values[i]);
    }
    for (size_t field = 0; field < kMembers.size(); ++field) {
      if (!seen[field]) {
        problem_ = "member " + std::string(kMembers[field].name) + " is missing";
        return;
      }
    }
  }

  PlayerDataRead Result() const {
    // A root of the wrong class sets rootFound_ as well as problem_, so the problem has to be
    // tested first to give the more exact reason.
    if (!problem_.empty()) return {std::nullopt, problem_};
    if (!rootFound_) return {std::nullopt, "the top object is not a class instance"};
    PlayerDataRead read{record_, {}};
    if (nameRef_) {
      // The string may come later in the stream than the object that refers to it, which is why
      // the lookup waits until here instead of being done in Take.
      const auto it =
          std::find_if(strings_.begin(), strings_.end(), [&](const auto& s) { return s.first == *nameRef_; });
      if (it == strings_.end()) {
        return {std::nullopt, "file_Name refers to object " + std::to_string(*nameRef_) + ", which is not a string"};
      }
      read.record->file_Name = std::string(it->second);
    }
    return read;
  }

 private:
  // Case numbers are indices into kMembers, so reordering that table means renumbering them. The
  // same low 32 bits are read both as a float and as an integer, and the case picks the one that
  // fits: 0x3F800000 is 1.0 for a colour. OnClass has already matched the declared type.
  void Take(size_t field, const nrbf::Value& value) {
    const auto bits = static_cast<uint32_t>(value.bits);
    const auto asFloat = std::bit_cast<float>(bits);
    const auto asInt = static_cast<int32_t>(bits);
    PlayerData& r = record_;
    switch (field) {
      case 0:
        // The walker has already held this value to what a String member may be.
        if (value.kind == nrbf::ValueKind::String) r.file_Name = std::string(value.text);
        if (value.kind == nrbf::ValueKind::Null) r.file_Name.reset();
        if (value.kind == nrbf::ValueKind::Reference) nameRef_ = value.id;
        break;
      case 1:
        r.currentRim = asInt;
        break;
      case 2:
        r.bodyRColor = asFloat;
        break;
      case 3:
        r.bodyGColor = asFloat;
        break;
      case 4:
        r.bodyBColor = asFloat;
        break;
      case 5:
        r.PlateRColor = asFloat;
        break;
      case 6:
        r.PlateGColor = asFloat;
        break;
      case 7:
        r.PlateBColor = asFloat;
        break;
      default:
        r.currentTires = asInt;
        break;
    }
  }

  int32_t rootId_ = 0;
  bool rootFound_ = false;
  // Empty as long as nothing is wrong; OnClass returns at the first problem it finds.
  std::string problem_;
  PlayerData record_;
  // Set only when the name came as a reference; record_.file_Name then stays empty until Result
  // fills in its copy.
  std::optional<int32_t> nameRef_;
  std::vector<std::pair<int32_t, std::string_view>> strings_;
};

}  // namespace

std::optional<std::string> EncodePlayerData(const PlayerData& data, std::string* reason) {
  if (data.file_Name) {
    const std::string& name = *data.file_Name;
    const char* problem = nullptr;
    // The bound is the reader's own, so that a stored name can be read back; exactly 65536 bytes
    // still passes. The name is checked before any record is written.
    if (name.size() > nrbf::kMaxStringBytes)
      problem = "the name is longer than 65536 bytes";
    else if (!nrbf::IsValidUtf8(name))
      problem = "the name is not UTF-8";
    if (problem) {
      if (reason) *reason = problem;
      return std::nullopt;
    }
  }
  nrbf::Writer w;
  // The root id equals the id of the class record below, which is what makes that object the top
  // one.
  w.SerializedStreamHeader(kObjectId, kNoHeaderId);
  w.BinaryLibrary(kLibraryId, kPlayerDataLibraryName);
  // The values that follow carry no names, only their position. They must be written in kMembers
  // order: swapping two colour calls would still give a well-formed stream, but with the colours
  // exchanged.
  w.ClassWithMembersAndTypes(kObjectId, kPlayerDataClassName, kMembers, kLibraryId);
  if (data.file_Name) {
    w.BinaryObjectString(kNameId, *data.file_Name);
  } else {
    // Null and empty stay distinct: a name that is present but has no characters goes through the
    // branch above as a string of length 0.
    w.ObjectNull();
  }
  w.Int32(data.currentRim);
  w.Single(data.bodyRColor);
  w.Single(data.bodyGColor);
  w.Single(data.bodyBColor);
  w.Single(data.PlateRColor);
  w.Single(data.PlateGColor);
  w.Single(data.PlateBColor);
  w.Int32(data.currentTires);
  w.MessageEnd();
  return w.Take();
}

PlayerDataRead DecodePlayerData(std::string_view bytes) {
  PlayerDataVisitor visitor;
  std::string reason;
  // The visitor may already hold part of a refused stream, so its result is used only after a
  // successful walk.
  if (!nrbf::Walk(bytes, visitor, &reason)) return {std::nullopt, reason};
  return visitor.Result();
}

}  // namespace ks
