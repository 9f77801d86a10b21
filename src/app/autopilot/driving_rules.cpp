#include "app/autopilot/driving_rules.h"

#include <algorithm>
#include <cmath>

namespace ks::autopilot {

namespace {

constexpr float kPastLine = -0.5f;    // m: a front this far over the line has crossed it
constexpr float kLineSlack = 0.5f;    // m it may end up short of the line when stopping on amber
constexpr float kPullAway = 2.0f;     // m/s², how briskly it moves off (the cars' own figure)
constexpr float kCruise = 12.0f;      // m/s it will not exceed through a junction
constexpr float kClearMargin = 2.0f;  // s it wants between clearing a crossing and the other car
constexpr float kCrawl = 0.5f;        // m/s: no slower than this is counted on

}  // namespace

float SpeedToStopIn(float distance, float endSpeed, float braking) {
  return std::sqrt(std::max(0.0f, endSpeed * endSpeed + 2.0f * braking * std::max(0.0f, distance)));
}

SignalAnswer AtSignal(TrafficMode mode, float toLine, float speed, bool committed) {
  if (mode == TrafficMode::Go || toLine < kPastLine) return {};
  const float stopping = speed * speed / 2.0f;
  if (mode == TrafficMode::Wait) {
    if (committed || stopping / kAmberBraking > toLine + kLineSlack) return {false, 0.0f, true};
    return {true, SpeedToStopIn(toLine), false};
  }
  // Red: driving on into an amber that turned while something held it up, it still stops if it
  // can at all.
  if (committed && stopping / kHardBraking > toLine + kLineSlack) return {false, 0.0f, true};
  return {true, SpeedToStopIn(toLine), false};
}

float FollowSpeed(float gap, float leadSpeed, float minGap) {
  const float lead = std::max(0.0f, leadSpeed);
  return SpeedToStopIn(gap - minGap + lead * lead / (2.0f * kTrafficBraking));
}

float SecondsToCover(float distance, float speed) {
  distance = std::max(0.0f, distance);
  const float v = std::max(kCrawl, std::min(speed, kCruise));
  const float accelerating = (kCruise - v) / kPullAway;
  const float accelerated = (v + kCruise) * 0.5f * accelerating;
  if (distance <= accelerated) return (-v + std::sqrt(v * v + 2.0f * kPullAway * distance)) / kPullAway;
  return accelerating + (distance - accelerated) / kCruise;
}

bool MustGiveWay(float toEntry, float through, float speed, float theirArrival) {
  return theirArrival < SecondsToCover(std::max(0.0f, toEntry) + through, speed) + kClearMargin;
}

}  // namespace ks::autopilot
