#pragma once
// The fuel tank: a level from 0 (empty) to the capacity (1 for every taxi). With consumption on,
// each physics step burns (rpm / 10000) × rate × step seconds.
#include <algorithm>
#include <cmath>

namespace ks::vehicle {

class FuelTank {
 public:
  static constexpr float kTaxiConsumptionRate = 0.0015f;

  float capacity = 1.0f;
  bool consumption = true;
  float rate = kTaxiConsumptionRate;

  float level() const { return level_; }
  void SetLevel(float v) { level_ = std::isfinite(v) ? std::clamp(v, 0.0f, capacity) : 0.0f; }
  bool empty() const { return level_ <= 0.0f; }
  void Burn(float rpm, float stepSeconds) {
    if (!consumption) return;
    SetLevel(level_ - (rpm / 10000.0f) * rate * stepSeconds);
  }

 private:
  float level_ = 1.0f;
};

}  // namespace ks::vehicle
