#include "game/drive/drive_report.h"

namespace ks {

void DriveReport::Accepted() {}
void DriveReport::Seated() {}
void DriveReport::Destination(int /*distance*/) {}
void DriveReport::Fare(int /*fare*/) {}
void DriveReport::Delivered() {}
void DriveReport::LevelComplete(int /*fare*/, int /*xp*/, int /*coins*/) {}
void DriveReport::LevelFailed(std::string_view /*cause*/) {}
void DriveReport::Fine(int /*coins*/, std::string_view /*reason*/) {}
void DriveReport::Crash() {}
void DriveReport::Xp(int /*change*/) {}
void DriveReport::Write(std::string_view /*event*/, const std::string& /*fieldsJson*/) {}

}  // namespace ks
