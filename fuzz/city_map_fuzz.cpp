// A city map file on arbitrary bytes: a map or one line naming the fault, never a crash. A small
// map that reads is generated and validated too, so odd but legal maps are covered as well
// (full-size towns take too long to build for every input).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "content/city/city_layout.h"
#include "content/city/city_map.h"
#include "content/city/city_validation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto result = ks::ParseCityMap(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!result.map) {
    if (result.error.empty()) __builtin_trap();  // a refusal always says why
    return 0;
  }
  if (result.map->blockWidths.size() * result.map->blockDepths.size() <= 16)
    ks::ValidateCity(ks::GenerateCity(*result.map, result.map->seed));
  return 0;
}
