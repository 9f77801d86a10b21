// Record files come from outside the game (a disk that failed, a hand edit, another program
// keeping the same class). Whatever bytes they hold, the reader must answer with a record or with
// one line of reason, within its bounds; and a record it accepts must write out and read back the
// same, bit for bit.
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "packages/records/player_data_codec.h"

namespace {

bool SameBits(const ks::PlayerData& a, const ks::PlayerData& b) {
  const auto bits = [](float f) { return std::bit_cast<uint32_t>(f); };
  return a.file_Name == b.file_Name && a.currentRim == b.currentRim && a.currentTires == b.currentTires &&
         bits(a.bodyRColor) == bits(b.bodyRColor) && bits(a.bodyGColor) == bits(b.bodyGColor) &&
         bits(a.bodyBColor) == bits(b.bodyBColor) && bits(a.PlateRColor) == bits(b.PlateRColor) &&
         bits(a.PlateGColor) == bits(b.PlateGColor) && bits(a.PlateBColor) == bits(b.PlateBColor);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const ks::PlayerDataRead read = ks::DecodePlayerData(bytes);
  if (read.record.has_value() != read.reason.empty()) std::abort();
  if (read.reason.find('\n') != std::string::npos) std::abort();
  if (!read.record) return 0;
  const std::optional<std::string> again = ks::EncodePlayerData(*read.record);
  if (!again) std::abort();
  const ks::PlayerDataRead reread = ks::DecodePlayerData(*again);
  if (!reread.record || !SameBits(*reread.record, *read.record)) std::abort();
  return 0;
}
