#pragma once
// The drive's coin fines, what each costs and who pays it. A fine never takes the balance below
// 0. A red light costs only while a passenger who minds red lights rides; speeding only while a
// passenger who wants a calm ride rides, at 70 km/h or more and at most once per cool-down; a
// crash (a collision above 5 km/h with a vehicle, a cycle or a person) only in the career.
#include <string_view>

#include "game/progress/new_game_mode.h"

namespace ks::rules {

enum class Offence { RedLight, Speeding, Crash };

struct Fine {
  int coins;
  std::string_view reason;  // as the report names it
};

inline constexpr int kRedLightFine = 20;
inline constexpr int kSpeedingFine = 20;
inline constexpr int kCrashFine = 10;
inline constexpr float kOverspeedKmh = 70.0f;
inline constexpr float kCrashAboveKmh = 5.0f;

Fine FineFor(Offence offence);

// What a fine of `fine` coins takes from a balance of `balance`.
int CoinsTaken(int fine, int balance);

// The wishes of the passenger aboard that cost the driver.
struct RideWishes {
  bool redLights = false;  // minds red lights
  bool calmRide = false;   // objects to 70 km/h or more
};

// `aboard` is the riding passenger's wishes, or null with no one aboard.
bool RedLightFined(const RideWishes* aboard);
bool SpeedingFined(const RideWishes* aboard, float speedKmh, bool coolingDown);

// A collision of the taxi at `speedKmh` counts as a crash.
bool IsCrash(float speedKmh);
// Crashes cost coins, damage and ride quality in this mode.
bool CrashesCost(NewGameMode mode);

}  // namespace ks::rules
