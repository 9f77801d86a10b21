/*
 * Encodes and decodes string lengths in 7-bit groups; the two functions are inverses over 0 to
 * kMaxPrefixedLength.
 */
#include "packages/records/length_prefix.h"

#include <stdexcept>

namespace ks::nrbf {

void AppendLengthPrefix(uint32_t length, std::string& out) {
  if (length > kMaxPrefixedLength) throw std::invalid_argument("length does not fit an MS-NRBF length prefix");
  // 300 is written as AC 02: the low 7 bits (2C) with the high bit set, then 300 >> 7 = 2. Zero
  // skips the loop and is still written as one byte.
  while (length >= 0x80) {
    out.push_back(static_cast<char>((length & 0x7F) | 0x80));
    length >>= 7;
  }
  out.push_back(static_cast<char>(length));
}

LengthPrefixStatus DecodeLengthPrefix(std::string_view bytes, uint32_t* length, size_t* used) {
  uint32_t value = 0;
  for (int i = 0; i < kMaxLengthPrefixBytes; ++i) {
    if (static_cast<size_t>(i) >= bytes.size()) return LengthPrefixStatus::Truncated;
    const auto byte = static_cast<uint8_t>(bytes[static_cast<size_t>(i)]);
    // The fifth byte carries bits 28..30 only; anything above would not fit 31 bits.
    if (i == kMaxLengthPrefixBytes - 1 && byte > 0x07) return LengthPrefixStatus::TooLong;
    // AC 02 gives 2C + (2 << 7) = 44 + 256 = 300, with `used` 2.
    value |= static_cast<uint32_t>(byte & 0x7F) << (7 * i);
    if ((byte & 0x80) == 0) {
      *length = value;
      *used = static_cast<size_t>(i) + 1;
      return LengthPrefixStatus::Ok;
    }
  }
  return LengthPrefixStatus::TooLong;  // unreachable: the fifth byte check stops first
}

}  // namespace ks::nrbf
