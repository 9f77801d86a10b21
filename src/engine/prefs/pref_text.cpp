/*
 * Converts floats to text and text to floats or ints, independent of the locale, returning nothing
 * for text that is not wholly a valid number.
 */
#include "engine/prefs/pref_text.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace ks {

std::string FormatPrefFloat(float value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::optional<float> ParsePrefFloat(std::string_view text) {
  float value = 0;
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  // For "1.5x" parsing succeeds but stops at the x, so the end must be compared; "nan" also parses
  // and needs its own test.
  if (result.ec != std::errc() || result.ptr != end || std::isnan(value)) return std::nullopt;
  return value;
}

std::optional<int> ParsePrefInt(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  if (result.ec != std::errc() || result.ptr != end) return std::nullopt;
  return value;
}

}  // namespace ks
