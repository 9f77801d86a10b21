#pragma once
// What a passenger asks of the ride and how the passenger panel presents them. A person
// carrying one is a passenger (waiting, boarding or former): a vehicle killing it ends the trip.
#include <string>

#include "game/drive/rules/fines.h"
#include "packages/pedestrians/passenger_requirement.h"

namespace ks {

class ClientRequirement : public PassengerRequirement {
 public:
  std::string clientType;  // the label the panel presents the passenger under
  std::string clientName;
  bool redlightPanelty = false;  // minds red lights: a crossing costs a fine
  bool overspeed = false;        // objects to 70 km/h or more
  // The street the panel names as the destination.
  std::string destinationStreet;

  rules::RideWishes Wishes() const { return {redlightPanelty, overspeed}; }
};

}  // namespace ks
