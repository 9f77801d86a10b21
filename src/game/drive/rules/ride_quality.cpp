#include "game/drive/rules/ride_quality.h"

namespace ks::rules {

std::optional<RideQuality> RideQualityAfterCrash(int crashesBefore) {
  if (crashesBefore <= 1) return HappyRide();
  if (crashesBefore <= 3) return RideQuality{1, "Scared"};
  if (crashesBefore <= 5) return RideQuality{2, "Sad"};
  if (crashesBefore <= 7) return RideQuality{3, "Angry"};
  return std::nullopt;
}

int CrashCountAfter(int crashesBefore) {
  const int count = crashesBefore + 1;
  return count > kMostCountedCrashes - 1 ? kMostCountedCrashes : count;
}

RideQuality HappyRide() { return {0, "Happy"}; }

}  // namespace ks::rules
