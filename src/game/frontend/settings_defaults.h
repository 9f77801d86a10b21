#pragma once
// The settings a new player starts with, written once, the first time settings are needed, so
// a first drive is not silent.
namespace ks {

class Preferences;

// Writes "sound" = 0.5, "TilitVal" = 1 and "CF1" = 1 when "CF1" is still 0; otherwise nothing.
void ApplySettingsDefaults(Preferences& prefs);

}  // namespace ks
