#pragma once
// UTF-8 to code points and back, for text layout and text entry. Broken bytes read as U+FFFD.
#include <string>
#include <string_view>
#include <vector>

namespace ks {

std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);

}  // namespace ks
