#include "game/drive/rules/fare_meter.h"

namespace ks::rules {

bool MeterSteps(int distance, int threshold) { return distance < threshold; }

int LoweredThreshold(int threshold) { return threshold - kFareThresholdStep; }

int StepFare(int loweredThreshold, int divisor) { return loweredThreshold / divisor; }

}  // namespace ks::rules
