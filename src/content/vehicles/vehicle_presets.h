#pragma once
// The tuning presets every taxi of the line-up starts from, compiled in from the JSON files
// beside this header (units in the field names).
#include <span>
#include <string_view>

#include "packages/vehicle/vehicle_tuning.h"

namespace ks {

class Log;

// "city_cab", "van", "limousine", "sports_car", then "hatchback", "estate", "classic_cab", "suv",
// "luxury_saloon", "electric", "executive_van", "stretch_limousine".
std::span<const std::string_view> VehiclePresetNames();
// The preset's tuning; an unknown name logs a line and gives the built-in city cab.
vehicle::VehicleTuning VehiclePreset(std::string_view name, Log& log);

}  // namespace ks
