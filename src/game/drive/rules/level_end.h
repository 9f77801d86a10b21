#pragma once
// What ends a level. In a free or career drive every drop-off completes a level; water fails
// it, and so does a hurdle unless the traffic-and-hurdle latch is set. Running out of time, fuel
// or health ends nothing. A mission completes with its last passenger delivered and fails when
// its clock runs out; a driving test passes at its last checkpoint and fails on a collision above
// 5 km/h with anything but the city's ground.
namespace ks::rules {

enum class Hazard { Water, Hurdle };

inline constexpr float kTestCollisionAboveKmh = 5.0f;

bool HazardFailsLevel(Hazard hazard, bool latched);
bool MissionComplete(int delivered, int passengers);
bool MissionTimeUp(float timeLeft);
bool DrivingTestPassed(int checkpointsHeld, int checkpoints);
bool DrivingTestCollisionFails(float speedKmh, bool ground);

}  // namespace ks::rules
