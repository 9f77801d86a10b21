#pragma once
// A drive started from the command line (--mode, --vehicle, --scene): chosen as the menus would
// choose it, and only what the player may start — an owned vehicle, a bought mode, an unlocked
// level.
#include <optional>
#include <string>

#include "app/command_line.h"

namespace ks {

class Preferences;

// Whether the options start a drive.
bool StartsDrive(const RunOptions& options);
// The city the drive runs in: --scene, or the day city.
std::string DriveScene(const RunOptions& options);
// Stores the choice (vehicle, mode, level) and sets the run's mode and city; returns why the
// player may not start it, or nothing.
std::optional<std::string> ApplyDriveChoice(const RunOptions& options, Preferences& prefs);
// --scene naming a city also makes it the drive's city (its name and whether it is night).
void ApplyCityChoice(const std::string& scene);

}  // namespace ks
