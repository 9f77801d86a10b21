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

constexpr std::array<Preset, 4> kPresets = {{
    {"city_cab", kCityCab},
    {"van", kVan},
    {"limousine", kLimousine},
    {"sports_car", kSportsCar},
}};

constexpr std::array<std::string_view, 4> kNames = {kPresets[0].name, kPresets[1].name, kPresets[2].name,
                                                    kPresets[3].name};

}  // namespace

std::span<const std::string_view> VehiclePresetNames() { return kNames; }

vehicle::VehicleTuning VehiclePreset(std::string_view name, Log& log) {
  for (const Preset& p : kPresets)
    if (p.name == name) return vehicle::ParseVehicleTuning(p.text, std::string(p.name) + ".json", log);
  log.Warning("vehicle: no tuning preset named " + std::string(name) + "; using the city cab");
  return {};
}

}  // namespace ks
