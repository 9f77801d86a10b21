#pragma once
// The ride quality of the passenger aboard, by the crashes of the ride: two crashes each of
// happy, scared, sad and angry; from the ninth on it stays as it was. The count stops at 8.
#include <optional>

namespace ks::rules {

struct RideQuality {
  int smiley;         // 0 happy, 1 scared, 2 sad, 3 angry
  const char* label;  // "Happy", "Scared", "Sad", "Angry"
};

inline constexpr int kMostCountedCrashes = 8;

// The quality a crash sets when `crashesBefore` crashes came earlier in the ride; none when it
// leaves the quality unchanged.
std::optional<RideQuality> RideQualityAfterCrash(int crashesBefore);
// The ride's crash count after one more.
int CrashCountAfter(int crashesBefore);
// Every ride starts happy.
RideQuality HappyRide();

}  // namespace ks::rules
