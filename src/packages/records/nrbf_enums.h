#pragma once
// The numbering of the MS-NRBF binary format (the .NET binary object serializer's stream): which
// record a byte starts, how a member's type is described, which primitive a value holds. The
// numbers are the format's own and appear on disk, so they never change.
#include <cstdint>
#include <string>

namespace ks::nrbf {

enum class RecordType : uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
  MethodCall = 21,
  MethodReturn = 22,
};

enum class BinaryType : uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

enum class PrimitiveType : uint8_t {
  None = 0,  // not a number of the format: "no primitive type" in our own structures
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
  Null = 17,
  String = 18,
};

enum class BinaryArrayType : uint8_t {
  Single = 0,
  Jagged = 1,
  Rectangular = 2,
  SingleOffset = 3,
  JaggedOffset = 4,
  RectangularOffset = 5,
};

// Bytes of a primitive value written raw, for the types whose size is fixed; 0 for Char (one
// UTF-8 character, 1 to 4 bytes) and Decimal (a length-prefixed text), and for the numbers that
// cannot stand as a raw value (Null, String, None, unknown).
int FixedPrimitiveSize(PrimitiveType type);

// True for the numbers a raw primitive value may carry.
bool IsValuePrimitive(uint8_t value);

// Names for reasons a person reads: "BinaryObjectString", or "record type 99" for an unknown one.
std::string RecordTypeName(RecordType type);
std::string BinaryTypeName(BinaryType type);

}  // namespace ks::nrbf
