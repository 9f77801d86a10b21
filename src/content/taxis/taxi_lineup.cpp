/*
 * Turns a constant table of sales rows into the records the garage shows, joining each row's name,
 * price and save name with figures worked out from the preset it names. Make does this for one
 * row: it fetches the tuning, samples the engine's torque curve for peak power, then rounds and
 * words the figures. The first call to TaxiLineup runs Make over the whole table inside a static
 * initialiser; later calls and TaxiAt read that same array, so references to its records stay
 * good.
 */
#include "content/taxis/taxi_lineup.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "content/vehicles/vehicle_presets.h"
#include "engine/core/log.h"
#include "packages/vehicle/car_engine.h"

namespace ks {

namespace {

struct Entry {
  std::string_view displayName, preset, vehicleType;
  int price;
  std::string_view fileName;
};

// A row's position is its vehicle index and also decides its VIP flag, so moving a row across
// kFirstVipTaxi changes that flag.
constexpr std::array<Entry, kTaxiCount> kEntries = {{
    {"Hatchback Cab", "hatchback", "Hatchback", 0, "Vehicle0.dat"},
    {"City Saloon", "city_cab", "Saloon", 1500, "Vehicle1.dat"},
    {"Estate Cab", "estate", "Estate", 2500, "Vehicle2.dat"},
    {"People Carrier", "van", "Minivan", 4000, "Vehicle3.dat"},
    {"Classic Cab", "classic_cab", "Classic cab", 5500, "Vehicle4.dat"},
    {"Town SUV", "suv", "SUV", 7500, "Vehicle5.dat"},
    {"Limousine", "limousine", "Limousine", 9000, "Vehicle6.dat"},
    {"Luxury Saloon", "luxury_saloon", "Luxury saloon", 11500, "Vehicle7.dat"},
    {"Sports Coupe", "sports_car", "Sports coupe", 14000, "Vehicle8.dat"},
    {"Electric", "electric", "Electric", 16500, "Vehicle9.dat"},
    {"Executive Van", "executive_van", "Executive van", 20000, "Vehicle10.dat"},
    {"Stretch Limousine", "stretch_limousine", "Stretch limousine", 25000, "Vehicle11.dat"},
}};

// Peak of torque × speed over the curve, sampled finely: with straight lines between the
// curve's points the peak can fall between them.
float PeakPowerKw(const vehicle::VehicleTuning& t) {
  const vehicle::CarEngine engine(t.engine);
  float best = 0.0f;
  // Torque in newton metres times 2π/60 times rpm is watts, so 200 N·m at 5000 rpm gives about
  // 104.7 kW.
  for (float rpm = t.engine.idleRpm; rpm <= t.engine.redlineRpm; rpm += 25.0f)
    best = std::max(best, engine.CurveTorque(rpm) * rpm * 2.0f * 3.14159265f / 60.0f / 1000.0f);
  return best;
}

std::string Transmission(const vehicle::VehicleTuning& t) {
  const size_t gears = t.gearbox.ratios.size();
  const char* drive = t.wheels.drive == vehicle::DriveWheels::Front  ? "front"
                      : t.wheels.drive == vehicle::DriveWheels::Rear ? "rear"
                                                                     : "all-wheel";
  const std::string box = gears == 1 ? "Single-speed" : "Automatic " + std::to_string(gears) + "-speed";
  return box + ", " + drive + " drive";
}

TaxiInfo Make(const Entry& e, bool vip, Log& log) {
  const vehicle::VehicleTuning t = VehiclePreset(e.preset, log);
  TaxiInfo info;
  info.displayName = e.displayName;
  info.preset = e.preset;
  info.price = e.price;
  info.fileName = e.fileName;
  info.vip = vip;
  const float kw = PeakPowerKw(t);
  info.specs.VehicleType = std::string(e.vehicleType);
  info.specs.Power = std::round(kw * 10.0f) / 10.0f;
  // Taken from the unrounded power: 96.56 kW gives 129 here, where the displayed 96.6 would give
  // 130.
  info.specs.HP = static_cast<int>(std::lround(kw * 1.341f));
  info.specs.TransmissionType = Transmission(t);
  info.specs.Weight = static_cast<int>(std::lround(t.body.massKg));
  char power[32];
  // %g drops a trailing zero, so 96.0 reads "Power 96 kW" and 96.5 keeps its decimal.
  std::snprintf(power, sizeof power, "Power %g kW", static_cast<double>(info.specs.Power));
  info.specTexts = {info.specs.VehicleType, "HP " + std::to_string(info.specs.HP), power, info.specs.TransmissionType,
                    "Weight " + std::to_string(info.specs.Weight) + " kg"};
  return info;
}

}  // namespace

const std::array<TaxiInfo, kTaxiCount>& TaxiLineup() {
  static const std::array<TaxiInfo, kTaxiCount> lineup = [] {
    // The presets are compiled in and checked by their tests; a fault there shows in the game's
    // own log when the vehicle is built, not here.
    Log quiet;
    std::array<TaxiInfo, kTaxiCount> all;
    for (int i = 0; i < kTaxiCount; ++i)
      all[static_cast<size_t>(i)] = Make(kEntries[static_cast<size_t>(i)], i >= kFirstVipTaxi, quiet);
    return all;
  }();
  return lineup;
}

bool IsTaxiIndex(int index) { return index >= 0 && index < kTaxiCount; }

// The index is checked before the cast, since a negative one would become a huge size_t.
const TaxiInfo& TaxiAt(int index) { return TaxiLineup()[static_cast<size_t>(IsTaxiIndex(index) ? index : 0)]; }

}  // namespace ks
