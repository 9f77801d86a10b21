#pragma once
// Sameness to the bit, for values whose change must be seen even when == would call them equal
// (-0 written over 0) or unequal to themselves (a NaN written over the same NaN).
#include <cstring>
#include <type_traits>

namespace ks {

template <typename T>
bool SameBits(const T& a, const T& b) {
  static_assert(std::is_trivially_copyable_v<T>);
  // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison): the object representation is the point
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace ks
