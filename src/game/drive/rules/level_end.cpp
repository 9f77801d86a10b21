#include "game/drive/rules/level_end.h"

namespace ks::rules {

bool HazardFailsLevel(Hazard hazard, bool latched) { return hazard == Hazard::Water || !latched; }

bool MissionComplete(int delivered, int passengers) { return delivered >= passengers; }

bool MissionTimeUp(float timeLeft) { return timeLeft <= 0.0f; }

bool DrivingTestPassed(int checkpointsHeld, int checkpoints) { return checkpointsHeld >= checkpoints; }

bool DrivingTestCollisionFails(float speedKmh, bool ground) { return speedKmh > kTestCollisionAboveKmh && !ground; }

}  // namespace ks::rules
