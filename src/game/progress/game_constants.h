#pragma once
// Class-wide constants of the game: store links, passenger text tables, mission limits and
// objectives, and two small selectors that screens share during a run.
#include <array>
#include <string>
#include <string_view>

#include "engine/core/run_static.h"

namespace ks {

// Where the store links point. The defaults are the game's own listing; a settings file may
// point them elsewhere (tests point them at loopback).
struct StoreSettings {
  std::string packageName = "com.kerbsidegames.kerbside";
  std::string storeHost = "play.google.com";
  std::string moreAppsUrl = "https://play.google.com/store/apps/developer?id=Kerbside+Games";
  std::string privacyPolicyUrl = "https://kerbsidegames.com/privacy-policy";
};

// The store page of an app: https://HOST/store/apps/details?id=PACKAGE
std::string StoreDetailsUrl(std::string_view host, std::string_view packageName);

struct GameConstants {
  static inline RunStatic<std::string> _PackageName{StoreSettings{}.packageName};
  static inline const std::string _GameName;
  static inline RunStatic<std::string> _MoreApps{StoreSettings{}.moreAppsUrl};
  static inline RunStatic<std::string> _PrivacyPolicy{StoreSettings{}.privacyPolicyUrl};
  static inline RunStatic<std::string> _RateUs{StoreDetailsUrl(StoreSettings{}.storeHost, StoreSettings{}.packageName)};
  static constexpr int _TotalCoins = 0;
  static constexpr std::array<std::string_view, 8> maleNames = {"Steve",    "John",    "Joseph", "Dave",
                                                                "Emmanuel", "Stephen", "Josh",   "Ajay"};
  static constexpr std::array<std::string_view, 7> femaleNames = {"Michelle", "Celine", "Sarah", "Lourene",
                                                                  "Aprin",    "Janjua", "Alea"};
  static constexpr std::array<std::string_view, 6> placesNames = {
      "DownTown Street No# 4", "Bank Square Street 2",    "Neo Street",
      "Amanah Mall Street",    "New Outer Park Street 4", "Uptown Alley"};
  static constexpr std::array<std::string_view, 6> completeTour = {
      "ThankYou! Mate. That was an awesome trip.", "Wow! You are an amazing Driver in Town.",
      "Awesome! Thankyou for the tour.",           "That was a nice drive.",
      "Mate! That was a very good tour.",          "Mate! Thanks for the Ride"};
  static inline RunStatic<int> currentSpawnPoint{0};
  // 1 free, 3 career, 2 driving test, 4 mission; set by the mode screen before a drive.
  static inline RunStatic<int> currentMode{3};
  // Seconds; entry m - 1 is the time limit of mission m.
  static constexpr std::array<float, 5> missionsTime = {160, 160, 200, 380, 320};
  static constexpr std::array<std::string_view, 5> missionsObjective = {
      "Hey! Pick and Drop a Customer waiting. Hurry Up!", "Today's Misson! Pick and Drop 2 Customers.",
      "Today's Misson! Pick and Drop 2 Customers.", "Give Pick and Drop to 3 Customers.",
      "Final Mission! Provide Pick n Drop to 4 Customers. Thankyou."};
  static constexpr std::array<std::string_view, 3> drivingtestObjective = {
      "Beginner TEST! Drive Carefully without Colliding anywhere.",
      "Advance TEST!Drive Carefully without Colliding anywhere.",
      "Pro TEST!Drive Carefully without Colliding anywhere."};
  static inline RunStatic<int> watchVideoAdCount{1};

  // Points the store links at `settings` (called once at start from the settings file).
  static void Configure(const StoreSettings& settings);
};

}  // namespace ks
