#pragma once
// Every persisted key of the game, and every family of keys built from a number or a name.
// This is the one place key text is written: everything else names keys through here.
#include <string>
#include <string_view>

namespace ks::keys {

// Player progress and the progress store
inline constexpr std::string_view Coins = "Coins";
inline constexpr std::string_view CurrentVehicle = "CurrentVehicle";
inline constexpr std::string_view Mode = "Mode";
inline constexpr std::string_view Environment = "Environment";
inline constexpr std::string_view LevelsUnlocked = "LevelsUnlocked";
inline constexpr std::string_view CurrentLevel = "CurrentLevel";
inline constexpr std::string_view PlayerNamePrefs = "PlayerNamePrefs";
std::string Vehicle(int vehicle);  // "Vehicle" + i: 1 when owned

// Modes, missions and driving tests
inline constexpr std::string_view UnlockedMissionMode = "UnlockedMissionMode";
inline constexpr std::string_view UnlockedCareerMode = "UnlockedCareerMode";
inline constexpr std::string_view UnlockedDrivingTestMode = "UnlockedDrivingTestMode";
inline constexpr std::string_view UnlockedMission = "UnlockedMission";
inline constexpr std::string_view UnlockedDrivingTest = "UnlockedDrivingTest";
inline constexpr std::string_view SelectedMission = "SelectedMission";
inline constexpr std::string_view SelectedDrivingTest = "SelectedDrivingTest";

// Drive, per vehicle and totals
std::string CarDemageValue(int vehicle);  // i + "CarDemageValue"
std::string FuelValue(int vehicle);       // i + "FuelValue"
inline constexpr std::string_view First23 = "First23";
inline constexpr std::string_view TotalXP = "Total_XP";
inline constexpr std::string_view GameTime = "GameTime";
inline constexpr std::string_view GameEarnings = "GameEarnings";
inline constexpr std::string_view CustomerDrop = "CustomerDrop";

// Achievements n = 0 … 6
std::string AchievementAvailable(int n);  // "Achievement" + n + "Available"
std::string AchievementClaimed(int n);    // "Achievement" + n + "Claimed"

// Vehicle screens and garage (f is a vehicle's record file name, c a colour text)
inline constexpr std::string_view TotalCoins = "Total_Coins";
inline constexpr std::string_view SelectedCar = "Selected_Car";
std::string UnlockedCar(int car);                                               // "Unlocked_Car" + i
std::string VehicleBodyColor(std::string_view file, std::string_view colour);   // "Vehicle" + f + "BodyColor" + c
std::string VehiclePlateColor(std::string_view file, std::string_view colour);  // "Vehicle" + f + "PlateColor" + c
std::string VehicleRims(std::string_view file, int rimSet);                     // "Vehicle" + f + "Rims" + r
// The standard text of an RGBA colour, "RGBA(r, g, b, a)" with three decimals each.
std::string ColorText(float r, float g, float b, float a);

// Settings
inline constexpr std::string_view ControlType = "ControlType";
inline constexpr std::string_view QualityLevel = "QualityLevel";
inline constexpr std::string_view sound = "sound";  // master volume of the drive and settings
inline constexpr std::string_view TilitVal = "TilitVal";
inline constexpr std::string_view CF1 = "CF1";
inline constexpr std::string_view Units = "Units";
inline constexpr std::string_view ActiveMirrors = "ActiveMirrors";
inline constexpr std::string_view Sound = "Sound";  // master volume while the main menu shows
inline constexpr std::string_view SoundVal = "SoundVal";
inline constexpr std::string_view MusicVal = "MusicVal";
inline constexpr std::string_view GraphicVal = "GraphicVal";

// Store, ads and links
std::string WatchVideo(int tier);      // "WatchVideo" + n (tiers 1, 2, 3, 4, 5, 10)
std::string GetWatchVideo(int offer);  // "GetWatchVideo" + n
inline constexpr std::string_view PPAccepted = "PPAccepted";
inline constexpr std::string_view CanshowCustomPopup = "CanshowCustomPopup";
std::string GameUrl(int entry);   // "Game" + n + "Url"
std::string ImageUrl(int entry);  // "Image" + n + "Url"
inline constexpr std::string_view CanRate = "CanRate";
inline constexpr std::string_view AlreadyRated = "AlreadyRated";
inline constexpr std::string_view coincollected = "coincollected";

// The daily-reward calendar's own keys
inline constexpr std::string_view LastRewardTime = "LastRewardTime";
inline constexpr std::string_view LastReward = "LastReward";
inline constexpr std::string_view TimedRewardsTime = "TimedRewardsTime";

// The training keys of PrefsManger
inline constexpr std::string_view TrainCurrentLevel = "TrainCurrentLevel";
inline constexpr std::string_view TrainLockedLevel = "TrainLockedLevel";
inline constexpr std::string_view TrainCurrentMode = "TrainCurrentMode";
inline constexpr std::string_view BackFromGamePlay = "BackFromGamePlay";

}  // namespace ks::keys
