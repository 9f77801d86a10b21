#pragma once
// The passengers of the town: who each one is, what they ask of the ride and how they look.
// The spawner's passenger templates are made from these, in this order (the first nine are the
// ones the taxi's spawning volume draws from).
#include <string_view>
#include <vector>

namespace ks {

struct PassengerProfile {
  std::string_view clientName;
  std::string_view clientType;  // the label the passenger panel shows
  bool redlightPanelty = false;
  bool overspeed = false;
  bool vip = false;  // rides only in a VIP car (vehicles 6 … 11)
  int look = 0;      // into PersonLooks()
};

const std::vector<PassengerProfile>& PassengerProfiles();

}  // namespace ks
