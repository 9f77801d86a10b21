#pragma once
// What a tagged volume of the city carries besides its tag and trigger: the data the game's own
// components (waterScript, the station and zone handlers) read when they are attached to it.
#include <string>

#include "engine/scene/component.h"

namespace ks {

class CityVolume : public Component {
 public:
  int index = -1;                // into CityLayout::volumes
  int serviceStationNumber = 0;  // 1 … 4 on service stations
  bool waterScript = false;      // the water volumes that take a waterScript
  int zone = -1;                 // into CityLayout::zones for "FinalPositionPath"
};

}  // namespace ks
