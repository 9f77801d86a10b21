#pragma once
// F12 in a window: the frame as a PNG in the player's pictures folder, under Kerbside/, named by
// the time it was taken; a toast names the file.
#include <ctime>
#include <filesystem>
#include <string>

namespace ks {

// "Kerbside 2027-01-04 00-12-33.png" in `dir` (local time), with " (2)", " (3)", ... when a
// file of that name is already there (two shots in one second).
std::filesystem::path ScreenshotFileIn(const std::filesystem::path& dir, std::time_t when);

// The folder shots go to: Kerbside/ in the pictures folder of xdg-user-dirs; empty without one.
std::filesystem::path ScreenshotsDir();

// What the toast says.
std::string ScreenshotSavedText(const std::filesystem::path& file);
inline constexpr const char* kScreenshotFailedText = "Could not save the screenshot";

}  // namespace ks
