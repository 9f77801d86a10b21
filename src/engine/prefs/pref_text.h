#pragma once
// Text forms of preference values, for the command line and anything a person reads or types.
#include <optional>
#include <string>
#include <string_view>

namespace ks {

// The shortest decimal text that reads back to exactly `value`: 0.5f -> "0.5", 1.0f -> "1",
// 0.1f -> "0.1", infinities as "inf" / "-inf".
std::string FormatPrefFloat(float value);

// Strict readers: the whole text must be the number (no spaces, no '+', nothing after it) and
// within range. Floats accept what FormatPrefFloat writes, except NaN, which a preference cannot
// hold.
std::optional<float> ParsePrefFloat(std::string_view text);
std::optional<int> ParsePrefInt(std::string_view text);

}  // namespace ks
