#pragma once
// UTF-8 checks for the strings of a record: the format stores text as UTF-8, and a peer decodes
// anything else into replacement characters, so bytes that are not UTF-8 would not survive a
// round trip through another program.
#include <cstddef>
#include <string_view>

namespace ks::nrbf {

// True when `text` is well-formed UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool IsValidUtf8(std::string_view text);

// The length of the well-formed UTF-8 character at the start of `text`, or 0 when there is none.
size_t Utf8CharLength(std::string_view text);

}  // namespace ks::nrbf
