/*
 * Serves the passenger roster as one function-local table, built on the first call and shared by
 * reference afterwards.
 */
#include "content/templates/passenger_profiles.h"

namespace ks {

const std::vector<PassengerProfile>& PassengerProfiles() {
  // After the two names come redlightPanelty, overspeed, vip and look: the Film Star row sets all
  // three flags and takes look 7.
  static const std::vector<PassengerProfile> profiles = {
      {"Steve", "Office Worker", false, false, false, 0},
      {"Michelle", "Nurse On Call", true, false, false, 1},
      {"Joseph", "Chef", false, false, false, 2},
      {"Sarah", "Tourist", false, true, false, 3},
      {"Dave", "Student", false, false, false, 4},
      {"Celine", "Lawyer", true, false, false, 5},
      {"John", "Retired Teacher", false, true, false, 6},
      {"Lourene", "Film Star", true, true, true, 7},
      {"Marcus", "Business Executive", true, false, true, 8},
      {"Grace", "Young Mother", false, true, false, 9},
  };
  return profiles;
}

}  // namespace ks
