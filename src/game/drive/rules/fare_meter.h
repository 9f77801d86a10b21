#pragma once
// The fare meter. A trip's straight-line distance (truncated) seeds the meter's threshold; each
// time the taxi comes closer to the destination than the threshold, the threshold drops one step
// and the step pays the lowered threshold divided by the divisor, in whole coins (truncated). So
// a trip that starts 500 units away and ends at the marker pays 9 five times, 8 five times, ...,
// 0 five times: 225. Driving away never lowers the fare.
namespace ks::rules {

inline constexpr int kFareThresholdStep = 10;  // units
inline constexpr int kFareDivisor = 50;        // units per coin

// True when a taxi `distance` units away (truncated) is closer than the meter's threshold.
bool MeterSteps(int distance, int threshold);
// The threshold after a step.
int LoweredThreshold(int threshold);
// What a step adds to the fare, at its lowered threshold.
int StepFare(int loweredThreshold, int divisor);

}  // namespace ks::rules
