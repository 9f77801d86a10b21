#pragma once
// The length in front of every MS-NRBF string: 7 bits a byte, low bits first, the high bit saying
// another byte follows; at most 5 bytes, so at most 2^31 - 1.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ks::nrbf {

inline constexpr int kMaxLengthPrefixBytes = 5;
inline constexpr uint32_t kMaxPrefixedLength = 0x7FFFFFFF;

// Appends the encoding of `length` (which must not exceed kMaxPrefixedLength) to `out`, in the
// fewest bytes, as the reference writer does.
void AppendLengthPrefix(uint32_t length, std::string& out);

enum class LengthPrefixStatus {
  Ok,
  Truncated,  // the bytes end while the high bit asks for more
  TooLong,    // a sixth byte would be needed, or the fifth byte holds more than 3 bits
};

// Reads a length from the start of `bytes`. On Ok sets `length` and `used` (1 to 5).
LengthPrefixStatus DecodeLengthPrefix(std::string_view bytes, uint32_t* length, size_t* used);

}  // namespace ks::nrbf
