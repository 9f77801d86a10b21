/*
 * Each read checks the bytes left before it moves the offset, so a read that fails leaves both the
 * offset and the caller's output as they were. Most reads check through Need; ReadString makes its
 * own checks, because it has to decode a length before it knows how many bytes to ask for.
 */
#include "packages/records/byte_reader.h"

#include "packages/records/length_prefix.h"
#include "packages/records/utf8.h"

namespace ks::nrbf {

bool ByteReader::Fail(std::string_view reason) {
  if (!failed_) {
    failed_ = true;
    reason_ = std::string(reason) + " at byte " + std::to_string(offset_);
  }
  return false;
}

// Comparing with remaining() instead of adding to the offset means a huge `count` cannot wrap
// round and pass.
bool ByteReader::Need(size_t count) {
  if (failed_) return false;
  if (count > remaining()) return Fail("the stream ends inside a record");
  return true;
}

bool ByteReader::ReadU8(uint8_t* value) {
  if (!Need(1)) return false;
  *value = static_cast<uint8_t>(bytes_[offset_++]);
  return true;
}

bool ByteReader::ReadBits(int size, uint64_t* bits) {
  if (size < 1 || size > 8) return Fail("an unreadable value size");
  if (!Need(static_cast<size_t>(size))) return false;
  uint64_t value = 0;
  // The inner cast to uint8_t stops a byte of 0x80 or more from being sign-extended over the
  // higher bits. Bytes 34 12 give 0x34 | 0x12 << 8 = 0x1234.
  for (int i = 0; i < size; ++i) value |= static_cast<uint64_t>(static_cast<uint8_t>(bytes_[offset_++])) << (8 * i);
  *bits = value;
  return true;
}

bool ByteReader::ReadI32(int32_t* value) {
  uint64_t bits = 0;
  if (!ReadBits(4, &bits)) return false;
  *value = static_cast<int32_t>(static_cast<uint32_t>(bits));
  return true;
}

bool ByteReader::ReadBytes(size_t count, std::string_view* bytes) {
  if (!Need(count)) return false;
  *bytes = bytes_.substr(offset_, count);
  offset_ += count;
  return true;
}

bool ByteReader::ReadString(size_t maxBytes, std::string_view* text) {
  if (failed_) return false;
  uint32_t length = 0;
  size_t used = 0;
  switch (DecodeLengthPrefix(bytes_.substr(offset_), &length, &used)) {
    case LengthPrefixStatus::Ok:
      break;
    case LengthPrefixStatus::Truncated:
      return Fail("the stream ends inside a string length");
    case LengthPrefixStatus::TooLong:
      return Fail("a string length takes more than 5 bytes");
  }
  if (length > maxBytes) {
    return Fail("a string of " + std::to_string(length) + " bytes is over the limit of " + std::to_string(maxBytes));
  }
  // The decoder saw only the remaining bytes, so `used` is at most remaining() and the subtraction
  // cannot wrap.
  if (length > remaining() - used) return Fail("the stream ends inside a string");
  const std::string_view value = bytes_.substr(offset_ + used, length);
  if (!IsValidUtf8(value)) return Fail("a string is not UTF-8");
  offset_ += used + length;
  *text = value;
  return true;
}

}  // namespace ks::nrbf
