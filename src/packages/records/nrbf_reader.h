#pragma once
// A strict, bounded walker of MS-NRBF streams. It reads every record by its type, checks ids,
// references, libraries and lengths, and tells a visitor about the class instances and strings it
// meets; it never builds objects of types named by the data. What a stream means is the
// visitor's business (see player_data_codec.h).
//
// Bounds: the stream, each string, how deep objects nest inside members and how many members the
// class records may declare are capped below, and every count in the data is checked against the
// bytes left before anything is sized by it.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "packages/records/member_type.h"
#include "packages/records/nrbf_enums.h"

namespace ks::nrbf {

inline constexpr size_t kMaxStreamBytes = size_t{1} << 20;
inline constexpr size_t kMaxStringBytes = size_t{1} << 16;
inline constexpr int kMaxNesting = 32;
inline constexpr int32_t kMaxMembersPerClass = 1024;
inline constexpr int32_t kMaxMembersInStream = 16384;  // over all class records together

// A class as its record declares it. `members` views point into the walked bytes.
struct ClassInfo {
  std::string_view name;
  bool system = false;           // from the system library, which has no library record
  std::string_view libraryName;  // empty for a system class
  std::vector<MemberType> members;
};

enum class ValueKind { Primitive, Null, String, Reference, Object };

struct Value {
  ValueKind kind = ValueKind::Null;
  PrimitiveType primitive = PrimitiveType::None;  // Primitive: its type
  uint64_t bits = 0;                              // Primitive of fixed size: its little-endian bits
  std::string_view text = {};                     // String: its text; Char and Decimal: their text
  int32_t id = 0;  // String and Object: the id of the record written in place; Reference: the id named
};

class Visitor {
 public:
  virtual ~Visitor() = default;
  virtual void OnHeader(int32_t rootId) = 0;
  // A class instance once all its member values are read: `values[i]` belongs to
  // `info.members[i]`. Objects written inside a member are reported before the one holding them.
  virtual void OnClass(int32_t objectId, const ClassInfo& info, std::span<const Value> values) = 0;
  virtual void OnString(int32_t objectId, std::string_view text) = 0;
};

// Walks `bytes` up to MessageEnd (anything after it is ignored). True when the stream is
// well-formed; otherwise false with a one-line `reason`. The visitor may have been told about
// part of a stream that is then refused.
bool Walk(std::string_view bytes, Visitor& visitor, std::string* reason);

}  // namespace ks::nrbf
