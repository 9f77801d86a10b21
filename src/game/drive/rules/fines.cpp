#include "game/drive/rules/fines.h"

#include <algorithm>

namespace ks::rules {

Fine FineFor(Offence offence) {
  switch (offence) {
    case Offence::RedLight:
      return {kRedLightFine, "red light"};
    case Offence::Speeding:
      return {kSpeedingFine, "speeding"};
    case Offence::Crash:
      break;
  }
  return {kCrashFine, "crash"};
}

int CoinsTaken(int fine, int balance) { return std::clamp(fine, 0, std::max(0, balance)); }

bool RedLightFined(const RideWishes* aboard) { return aboard && aboard->redLights; }

bool SpeedingFined(const RideWishes* aboard, float speedKmh, bool coolingDown) {
  return !coolingDown && aboard && aboard->calmRide && speedKmh >= kOverspeedKmh;
}

bool IsCrash(float speedKmh) { return speedKmh > kCrashAboveKmh; }

bool CrashesCost(NewGameMode mode) { return mode == NewGameMode::CareerMode; }

}  // namespace ks::rules
