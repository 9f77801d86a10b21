#pragma once
// The taxi's wear and what the stations charge for it, in whole coins (the fraction cut off).
// Refuelling costs 21 − 20 × fuel (empty 21, half 11); a repair 21 − damage ÷ 20, which is 20
// for any damage. A tank at 0.99 or more counts as full. Each crash adds 0.05 damage, up to 1,
// where the taxi is written off until repaired.
namespace ks::rules {

inline constexpr float kFullTankAt = 0.99f;
inline constexpr float kCrashDamage = 0.05f;

int RefuelPrice(float fuel);    // fuel 0 (empty) … 1 (full)
int RepairPrice(float damage);  // damage 0 (intact) … 1
bool TankFull(float fuel);
float DamageAfterCrash(float damage);
bool WrittenOff(float damage);

}  // namespace ks::rules
