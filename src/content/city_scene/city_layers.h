#pragma once
// The physics layers of the town. Big trigger volumes that only look for other volumes (the
// taxi's passenger-spawning volume, a passenger's pick-up volume) never test against the
// town's ground mesh: that pair would cost a convex test per triangle under them every step.
namespace ks {

inline constexpr int kGroundLayer = 8;  // the one collider of roads, kerbs, pavements and river bed
inline constexpr int kVolumeLayer = 9;  // trigger volumes that look only for other volumes and bodies

}  // namespace ks
