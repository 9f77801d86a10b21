#pragma once
// Checks a generated city against what the drive relies on. Each fault is one line starting
// with its kind (UnreachableDestination, StationOffRoad, OverlappingVolumes, DestinationTooNear,
// DestinationTooFar, PickPointOffPavement, MissingLevel, BlockedPoint, ...) and naming the place
// at fault.
#include <string>
#include <vector>

#include "content/city/city_layout.h"

namespace ks {

inline constexpr float kMinDestinationDistance = 100.0f;
inline constexpr float kMaxDestinationDistance = 600.0f;

std::vector<std::string> ValidateCity(const CityLayout& city);

}  // namespace ks
