#pragma once
// The autopilot's road sense as plain numbers: how fast it may go towards a stop line, behind a
// car, into a junction that others are about to cross. The driver feeds these from what it sees;
// kept apart so each decision can be checked on its own.
#include "packages/traffic/traffic_mode.h"

namespace ks::autopilot {

inline constexpr float kComfortBraking = 3.0f;  // m/s² it plans to slow down with
inline constexpr float kAmberBraking = 4.0f;    // m/s² it accepts to stop for an amber light
inline constexpr float kHardBraking = 7.0f;     // m/s², the hardest it brakes for a light
inline constexpr float kTrafficBraking = 8.0f;  // m/s², the hardest a traffic car slows

// The speed from which `distance` is enough to slow to `endSpeed` braking at `braking`.
float SpeedToStopIn(float distance, float endSpeed = 0.0f, float braking = kComfortBraking);

// What a signal asks of a taxi whose front is `toLine` metres before its stop line, driving at
// `speed`: stop (the speed it may still drive at), or drive on. Red stops a taxi whose front
// has not crossed the line; amber stops it only when it can do so without braking harder than
// kAmberBraking, otherwise it drives on through and keeps to that (`committed`) unless the light
// turns red while it can still stop braking hard.
struct SignalAnswer {
  bool stop = false;
  float speed = 0.0f;   // the speed it may drive at while stopping
  bool commit = false;  // too close to stop on amber: drives on through this line
};
SignalAnswer AtSignal(TrafficMode mode, float toLine, float speed, bool committed);

// The speed it may drive at `gap` metres (bumper to bumper) behind a car moving at `leadSpeed`:
// it can still stop `minGap` behind wherever that car could stop braking as hard as it can.
float FollowSpeed(float gap, float leadSpeed, float minGap);

// A car coming to cross the taxi's way through a junction: it is there in `theirArrival` seconds
// (or already in it: 0). The taxi, `toEntry` metres before its entry and `through` metres from
// the entry to clear of the crossing, driving at `speed`, gives way unless it is out of their way
// by then with a margin.
bool MustGiveWay(float toEntry, float through, float speed, float theirArrival);

// Seconds to cover `distance` from `speed`, accelerating gently up to the cruising speed.
float SecondsToCover(float distance, float speed);

}  // namespace ks::autopilot
