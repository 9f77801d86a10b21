#pragma once
// A top-down plan of a generated city as SVG, for looking at a map while editing it.
#include <string>

#include "content/city/city_layout.h"

namespace ks {

// North is up. Returns false when the file cannot be written.
bool WriteCitySvg(const CityLayout& city, const std::string& path);
std::string CitySvg(const CityLayout& city);

}  // namespace ks
