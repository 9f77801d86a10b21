#pragma once
// What every payment of the store, the tiers and the achievements does once the coins are added:
// the preferences are committed at once (a kill right after finds coins and counters of the same
// commit), and the main menu's coin labels show the new balance. Stored counters are read here
// too, so one rule says what a damaged counter counts as.
#include <string_view>

namespace ks {

class Engine;

// Commits the preferences and shows the balance on the live main menu (its `coinsText` and the
// header through `InitializeCoins`). `inMenu`: the paying screen belongs to the menu, so a menu
// missing from the scene is worth its one log line.
void ShowPaidBalance(Engine& engine, bool inMenu);

// A stored count: 0 when absent or of another type, and a negative one counts as 0.
int StoredCount(const Engine& engine, std::string_view key);
void StoreCount(Engine& engine, std::string_view key, int count);

// The balance as the progress store holds it (0 without one).
int Balance();
// Adds coins through the progress store; logs and pays nothing without one.
void PayCoins(Engine& engine, int coins);

}  // namespace ks
