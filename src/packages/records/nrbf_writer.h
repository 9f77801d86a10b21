#pragma once
// Writes MS-NRBF records one after another, in the exact byte forms of the reference writer. It
// knows the records, not the order a stream needs: the caller lays out the stream (header first,
// a library before the class that names it, MessageEnd last) and picks the ids.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "packages/records/member_type.h"
#include "packages/records/nrbf_enums.h"

namespace ks::nrbf {

class Writer {
 public:
  void SerializedStreamHeader(int32_t rootId, int32_t headerId);
  void BinaryLibrary(int32_t libraryId, std::string_view name);
  void ClassWithMembersAndTypes(int32_t objectId, std::string_view className, std::span<const MemberType> members,
                                int32_t libraryId);
  void BinaryObjectString(int32_t objectId, std::string_view text);
  void MemberReference(int32_t idRef);
  void ObjectNull();
  void MessageEnd();

  // Member values of Primitive members, raw: no record header.
  void Int32(int32_t value);
  void Single(float value);

  const std::string& bytes() const { return bytes_; }
  std::string Take() { return std::move(bytes_); }

 private:
  void Byte(uint8_t value) { bytes_.push_back(static_cast<char>(value)); }
  void Record(RecordType type) { Byte(static_cast<uint8_t>(type)); }
  void U32(uint32_t value);
  void String(std::string_view text);

  std::string bytes_;
};

}  // namespace ks::nrbf
