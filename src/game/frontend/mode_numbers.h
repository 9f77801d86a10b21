#pragma once
// GameConstants.currentMode as the mode screens set it before a drive starts (the drive's own
// numbering, apart from the stored "Mode" 0 free / 1 career).
namespace ks::modes {

inline constexpr int kFree = 1;
inline constexpr int kDrivingTest = 2;
inline constexpr int kCareer = 3;
inline constexpr int kMission = 4;

}  // namespace ks::modes
