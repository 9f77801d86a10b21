/*
 * Holds the vehicle tuning presets as JSON text compiled into the program and turns one into a
 * tuning on request. A single constant table pairs each name with its text, and the list of names
 * is derived from that table. A lookup walks the table and parses the matching text on every call,
 * so nothing is cached and callers own the result.
 */
#include "content/vehicles/vehicle_presets.h"

#include <array>
#include <string>

#include "engine/core/log.h"

namespace ks {

namespace {

struct Preset {
  std::string_view name;
  std::string_view text;
};

constexpr char kCityCab[] =
#include "city_cab.inc"
    ;
constexpr char kVan[] =
#include "van.inc"
    ;
constexpr char kLimousine[] =
#include "limousine.inc"
    ;
constexpr char kSportsCar[] =
#include "sports_car.inc"
    ;
constexpr char kHatchback[] =
#include "hatchback.inc"
    ;
constexpr char kEstate[] =
#include "estate.inc"
    ;
constexpr char kClassicCab[] =
#include "classic_cab.inc"
    ;
constexpr char kSuv[] =
#include "suv.inc"
    ;
constexpr char kLuxurySaloon[] =
#include "luxury_saloon.inc"
    ;
constexpr char kElectric[] =
#include "electric.inc"
    ;
constexpr char kExecutiveVan[] =
#include "executive_van.inc"
    ;
constexpr char kStretchLimousine[] =
#include "stretch_limousine.inc"
    ;

// The first four keep their places: older callers index them.
constexpr std::array<Preset, 12> kPresets = {{
    {"city_cab", kCityCab},
    {"van", kVan},
    {"limousine", kLimousine},
    {"sports_car", kSportsCar},
    {"hatchback", kHatchback},
    {"estate", kEstate},
    {"classic_cab", kClassicCab},
    {"suv", kSuv},
    {"luxury_saloon", kLuxurySaloon},
    {"electric", kElectric},
    {"executive_van", kExecutiveVan},
    {"stretch_limousine", kStretchLimousine},
}};

// Built from the table at compile time, so names and presets can't drift apart in order or number.
// It has static storage, which keeps the span handed out below valid for the whole run.
constexpr std::array<std::string_view, kPresets.size()> kNames = [] {
  std::array<std::string_view, kPresets.size()> names{};
  for (size_t i = 0; i < kPresets.size(); ++i) names[i] = kPresets[i].name;
  return names;
}();

}  // namespace

std::span<const std::string_view> VehiclePresetNames() { return kNames; }

vehicle::VehicleTuning VehiclePreset(std::string_view name, Log& log) {
  // The preset's name plus ".json" goes to the parser as a label for the text, for example
  // "van.json"; no file is opened here.
  for (const Preset& p : kPresets)
    if (p.name == name) return vehicle::ParseVehicleTuning(p.text, std::string(p.name) + ".json", log);
  log.Warning("vehicle: no tuning preset named " + std::string(name) + "; using the city cab");
  return {};
}

}  // namespace ks
