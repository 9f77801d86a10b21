#include "game/drive/rules/condition_prices.h"

#include <algorithm>

namespace ks::rules {

int RefuelPrice(float fuel) { return static_cast<int>(21.0f - 20.0f * fuel); }

int RepairPrice(float damage) { return static_cast<int>(21.0f - damage / 20.0f); }

bool TankFull(float fuel) { return fuel >= kFullTankAt; }

float DamageAfterCrash(float damage) { return std::min(damage + kCrashDamage, 1.0f); }

bool WrittenOff(float damage) { return damage == 1.0f; }

}  // namespace ks::rules
