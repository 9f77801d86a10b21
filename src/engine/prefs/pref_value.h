#pragma once
// The value types a preference can hold, shared by the store and its file.
#include <map>
#include <set>
#include <string>
#include <variant>

namespace ks {

enum class PrefType { Int, Float, String };

// One key as Entries() lists it; only the field named by `type` is meaningful.
struct PrefEntry {
  std::string key;
  PrefType type = PrefType::Int;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
};

// Alternatives in PrefType order, so index() is the type.
using PrefValue = std::variant<int, float, std::string>;

inline PrefType TypeOf(const PrefValue& value) { return static_cast<PrefType>(value.index()); }

struct PrefSlot {
  PrefValue value;
  bool changed = false;  // set since the last commit
};

// std::less<> compares std::string bytes as unsigned char, which is SQLite's BINARY order too,
// so keys sort the same in memory and in the file.
using PrefMap = std::map<std::string, PrefSlot, std::less<>>;
using PrefKeySet = std::set<std::string, std::less<>>;

}  // namespace ks
