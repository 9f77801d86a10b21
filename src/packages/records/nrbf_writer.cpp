/*
 * Appends each record to one growing buffer as a type byte followed by its fields, with integers
 * and floats reduced to four little-endian bytes. Only the layout inside a single record is
 * settled here: ids, library links and the order of calls are taken from the caller unchecked. A
 * class record carries no values, so the caller must follow it with one value per member, in
 * member order.
 */
#include "packages/records/nrbf_writer.h"

#include <bit>

#include "packages/records/length_prefix.h"

namespace ks::nrbf {

void Writer::U32(uint32_t value) {
  // The lowest byte goes first whatever the host's byte order: 0x01020304 is written as 04 03 02
  // 01.
  for (int i = 0; i < 4; ++i) Byte(static_cast<uint8_t>(value >> (8 * i)));
}

void Writer::String(std::string_view text) {
  // The prefix counts bytes, not characters.
  AppendLengthPrefix(static_cast<uint32_t>(text.size()), bytes_);
  bytes_.append(text);
}

void Writer::Int32(int32_t value) { U32(static_cast<uint32_t>(value)); }

// The bit pattern is kept exactly: 1.0f becomes 0x3F800000, written as 00 00 80 3F.
void Writer::Single(float value) { U32(std::bit_cast<uint32_t>(value)); }

void Writer::SerializedStreamHeader(int32_t rootId, int32_t headerId) {
  Record(RecordType::SerializedStreamHeader);
  Int32(rootId);
  Int32(headerId);
  Int32(1);  // major version: the only one there is
  Int32(0);  // minor version
}

void Writer::BinaryLibrary(int32_t libraryId, std::string_view name) {
  Record(RecordType::BinaryLibrary);
  Int32(libraryId);
  String(name);
}

void Writer::ClassWithMembersAndTypes(int32_t objectId, std::string_view className, std::span<const MemberType> members,
                                      int32_t libraryId) {
  Record(RecordType::ClassWithMembersAndTypes);
  Int32(objectId);
  String(className);
  Int32(static_cast<int32_t>(members.size()));
  // Names and type bytes form two separate runs, so they cannot share one loop.
  for (const MemberType& member : members) String(member.name);
  for (const MemberType& member : members) Byte(static_cast<uint8_t>(member.type));
  // The extra type information follows all the type bytes, in member order, only for the kinds
  // that carry some.
  for (const MemberType& member : members) {
    switch (member.type) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray:
        Byte(static_cast<uint8_t>(member.primitive));
        break;
      case BinaryType::SystemClass:
        String(member.className);
        break;
      case BinaryType::Class:
        String(member.className);
        Int32(member.libraryId);
        break;
      default:
        break;
    }
  }
  Int32(libraryId);
}

void Writer::BinaryObjectString(int32_t objectId, std::string_view text) {
  Record(RecordType::BinaryObjectString);
  Int32(objectId);
  String(text);
}

void Writer::MemberReference(int32_t idRef) {
  Record(RecordType::MemberReference);
  Int32(idRef);
}

void Writer::ObjectNull() { Record(RecordType::ObjectNull); }

void Writer::MessageEnd() { Record(RecordType::MessageEnd); }

}  // namespace ks::nrbf
