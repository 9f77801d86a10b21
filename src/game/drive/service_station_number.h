#pragma once
// On each service station's map icon: which of the four stations a tap routes to.
#include "engine/scene/component.h"

namespace ks {

class ServiceStationNumber : public Component {
 public:
  int stationNo = 1;  // 1 … 4
};

}  // namespace ks
