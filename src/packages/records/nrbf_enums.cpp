/*
 * Answers questions about the format's enums: how wide a primitive value is, whether a type byte
 * can carry a value at all, and what to call a record or member type in an error message. The
 * functions accept enum values cast straight from stream bytes, so numbers outside the enums get a
 * defined answer too.
 */
#include "packages/records/nrbf_enums.h"

#include <iterator>

namespace ks::nrbf {

// Returns 0 for whatever has no fixed width, which covers Char and Decimal as well as unknown
// numbers, so a caller has to tell those apart itself.
int FixedPrimitiveSize(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte:
      return 1;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16:
      return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single:
      return 4;
    case PrimitiveType::Double:
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime:
      return 8;
    default:
      return 0;
  }
}

// An unknown byte falls to the default case of FixedPrimitiveSize and is refused. Char and Decimal
// are named here because their width varies and that function gives 0 for them.
bool IsValuePrimitive(uint8_t value) {
  const auto type = static_cast<PrimitiveType>(value);
  return FixedPrimitiveSize(type) > 0 || type == PrimitiveType::Char || type == PrimitiveType::Decimal;
}

std::string RecordTypeName(RecordType type) {
  // Indexed by the enum's numeric value, so the order of the names must follow the numbering.
  static constexpr const char* kNames[] = {"SerializedStreamHeader",
                                           "ClassWithId",
                                           "SystemClassWithMembers",
                                           "ClassWithMembers",
                                           "SystemClassWithMembersAndTypes",
                                           "ClassWithMembersAndTypes",
                                           "BinaryObjectString",
                                           "BinaryArray",
                                           "MemberPrimitiveTyped",
                                           "MemberReference",
                                           "ObjectNull",
                                           "MessageEnd",
                                           "BinaryLibrary",
                                           "ObjectNullMultiple256",
                                           "ObjectNullMultiple",
                                           "ArraySinglePrimitive",
                                           "ArraySingleObject",
                                           "ArraySingleString"};
  const auto index = static_cast<size_t>(type);
  // The bound check matters because the type may be any byte. The method records are numbered past
  // the table and are matched by name below it.
  if (index < std::size(kNames)) return kNames[index];
  if (type == RecordType::MethodCall) return "MethodCall";
  if (type == RecordType::MethodReturn) return "MethodReturn";
  return "record type " + std::to_string(index);
}

std::string BinaryTypeName(BinaryType type) {
  static constexpr const char* kNames[] = {"Primitive", "String",      "Object",      "SystemClass",
                                           "Class",     "ObjectArray", "StringArray", "PrimitiveArray"};
  const auto index = static_cast<size_t>(type);
  // Eight names cover indexes 0 to 7; an index of 8 gives "binary type 8".
  if (index < std::size(kNames)) return kNames[index];
  return "binary type " + std::to_string(index);
}

}  // namespace ks::nrbf
