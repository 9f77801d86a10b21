/*
 * Validates text one character at a time: the lead byte gives the length, the following bytes
 * complete the code point, and its range decides. A length of 0 means failure or empty input, so
 * the loop tests for emptiness first.
 */
#include "packages/records/utf8.h"

#include <cstdint>

namespace ks::nrbf {

size_t Utf8CharLength(std::string_view text) {
  if (text.empty()) return 0;
  const auto lead = static_cast<uint8_t>(text[0]);
  if (lead < 0x80) return 1;
  struct Form {
    uint8_t mask, bits;
    size_t length;
    uint32_t low;  // the smallest code point this length may carry, so overlong forms fail
  };
  static constexpr Form kForms[] = {{0xE0, 0xC0, 2, 0x80}, {0xF0, 0xE0, 3, 0x800}, {0xF8, 0xF0, 4, 0x10000}};
  const Form* form = nullptr;
  for (const Form& f : kForms) {
    if ((lead & f.mask) == f.bits) form = &f;
  }
  if (!form) return 0;
  const size_t length = form->length;
  const uint32_t low = form->low;
  // Keeps only the payload bits of the lead: E2 82 AC starts as 2, then becomes 0x82 and 0x20AC.
  uint32_t code = lead & static_cast<uint8_t>(~form->mask);
  if (text.size() < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    const auto next = static_cast<uint8_t>(text[i]);
    if ((next & 0xC0) != 0x80) return 0;
    code = (code << 6) | (next & 0x3F);
  }
  // C0 80 decodes to 0, below the two-byte minimum of 0x80, and is refused.
  if (code < low || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

bool IsValidUtf8(std::string_view text) {
  while (!text.empty()) {
    const size_t length = Utf8CharLength(text);
    if (length == 0) return false;
    text.remove_prefix(length);
  }
  return true;
}

}  // namespace ks::nrbf
