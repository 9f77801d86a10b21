/*
 * Builds the persisted keys that contain a number, a file name or a colour, joining fixed words
 * and varying parts through two local helpers. The results name stored values, so a changed word,
 * order or number format would leave earlier saves unread.
 */
#include "game/progress/keys.h"

#include <cstdio>

namespace ks::keys {

namespace {
// Numbers in keys are plain decimal, without leading zeros.
std::string Join(std::string_view a, int n, std::string_view b = {}) {
  std::string s(a);
  s += std::to_string(n);
  s += b;
  return s;
}
std::string Join(std::string_view a, std::string_view b, std::string_view c, std::string_view d = {}) {
  std::string s(a);
  s += b;
  s += c;
  s += d;
  return s;
}
}  // namespace

std::string Vehicle(int vehicle) { return Join("Vehicle", vehicle); }
// The empty first part puts the number in front: vehicle 3 gives "3CarDemageValue".
std::string CarDemageValue(int vehicle) { return Join("", vehicle, "CarDemageValue"); }
std::string FuelValue(int vehicle) { return Join("", vehicle, "FuelValue"); }
std::string AchievementAvailable(int n) { return Join("Achievement", n, "Available"); }
std::string AchievementClaimed(int n) { return Join("Achievement", n, "Claimed"); }
std::string UnlockedCar(int car) { return Join("Unlocked_Car", car); }
std::string VehicleBodyColor(std::string_view file, std::string_view colour) {
  return Join("Vehicle", file, "BodyColor", colour);
}
std::string VehiclePlateColor(std::string_view file, std::string_view colour) {
  return Join("Vehicle", file, "PlateColor", colour);
}
std::string VehicleRims(std::string_view file, int rimSet) {
  return Join("Vehicle", file, "Rims", std::to_string(rimSet));
}
std::string ColorText(float r, float g, float b, float a) {
  char buffer[96];
  // Colours that agree to three decimals share a key: 0.5 and 0.5001 both print as 0.500. snprintf
  // cuts longer text to the buffer and still terminates it.
  std::snprintf(buffer, sizeof buffer, "RGBA(%.3f, %.3f, %.3f, %.3f)", r, g, b, a);
  return buffer;
}
std::string WatchVideo(int tier) { return Join("WatchVideo", tier); }
std::string GetWatchVideo(int offer) { return Join("GetWatchVideo", offer); }
std::string GameUrl(int entry) { return Join("Game", entry, "Url"); }
std::string ImageUrl(int entry) { return Join("Image", entry, "Url"); }

}  // namespace ks::keys
