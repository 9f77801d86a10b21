#pragma once
// The twelve taxis of the rank, by vehicle index: what the garage shows and sells. Vehicle 0 is
// the free starter cab; prices rise through the cabs (0–5) to the VIP cars (6–11). The
// figures on the garage's bar are read from each taxi's tuning, so they always tell the truth
// about how it drives.
#include <array>
#include <string>
#include <string_view>

namespace ks {

inline constexpr int kTaxiCount = 12;
inline constexpr int kFirstVipTaxi = 6;

// The garage's figures bar of one vehicle.
struct VehicleSpecs {
  std::string VehicleType;       // shown as is
  int HP = 0;                    // peak horsepower
  float Power = 0.0f;            // peak power, kW
  std::string TransmissionType;  // shown as is
  int Weight = 0;                // kg
};

struct TaxiInfo {
  std::string_view displayName;
  std::string_view preset;  // the tuning preset (content/vehicles)
  int price = 0;            // coins
  // The vehicle's customization record in the data directory; the garage's and the drive's
  // holders of this vehicle both use it, and no two vehicles share one.
  std::string_view fileName;
  bool vip = false;
  VehicleSpecs specs;
  // The five labels of the garage's figures bar, in the order of `VehicleSpecs`:
  // "Saloon", "HP 130", "Power 96.5 kW", "Automatic 5-speed, front drive", "Weight 1300 kg".
  std::array<std::string, 5> specTexts;
};

// All twelve, built once.
const std::array<TaxiInfo, kTaxiCount>& TaxiLineup();
// One taxi; an index outside 0–11 gives taxi 0 (the caller logs it where it knows why).
const TaxiInfo& TaxiAt(int index);
bool IsTaxiIndex(int index);

}  // namespace ks
