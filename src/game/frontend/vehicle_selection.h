#pragma once
// The vehicle and city chosen in the front end, for the drive to read: the city scene's name and
// whether it is the night city. The selection screen itself comes with the garage.
#include <string>

#include "engine/core/run_static.h"
#include "engine/scene/component.h"

namespace ks {

class VehicleSelection : public Component {
 public:
  static inline RunStatic<std::string> CurrentEnvName{std::string("CityDay")};
  static inline RunStatic<bool> nightenv{false};
};

}  // namespace ks
