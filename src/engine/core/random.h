#pragma once
// The game's one random generator. Seeded once per run, so a run with a given seed repeats.
// Its own distributions (not the standard library's) keep results identical on every platform.
#include <cstdint>

namespace ks {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);
  uint64_t seed() const { return seed_; }

  // An integer in min … max − 1; min itself when max ≤ min.
  int Range(int min, int max);
  // A float in min … max, both ends included.
  float Range(float min, float max);
  // A float in 0 … 1, both ends included.
  float Value() { return Range(0.0f, 1.0f); }

 private:
  uint64_t Next();
  uint64_t seed_ = 1;
  uint64_t state_[4] = {};
};

}  // namespace ks
