#pragma once
// Gets the taxi out of trouble. A taxi that has left the town (under its lowest floor, or past
// its boundary) for a second is set back on the nearest lane facing into town, with a toast; in
// a mission or a driving test that fails the level instead ("outside"). The rescue button (R, or
// the pad's d-pad up) puts a wedged or upturned taxi upright on the nearest lane, facing along
// it, for a few coins in career mode; after 3 s of throttle at walking speed a toast offers it.
#include <string>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace ks {

class CityRoots;
class GameObject;
namespace toast {
class Toast;
}  // namespace toast

class TaxiRecovery : public Component {
 public:
  static constexpr float kOutsideFor = 1.0f;       // s out of the town before it is brought back
  static constexpr float kBelowFloor = 1.5f;       // m under the town's lowest floor is fallen out
  static constexpr int kRescueCost = 5;            // coins, in career mode only
  static constexpr float kStuckHintAfter = 3.0f;   // s of throttle at walking speed
  static constexpr float kWalkingSpeedKmh = 6.0f;  // at most this counts as not getting anywhere
  static constexpr float kStuckThrottle = 0.3f;    // at least this much pedal (either way)

  Ref<toast::Toast> toast;
  Ref<CityRoots> city;                  // found at start when unset
  std::string rescueButton = "Rescue";  // the input button; empty: none

  void Start() override;
  void Update() override;

  // The rescue: on the nearest lane, upright, facing along it. False when there is no taxi or
  // no road to put it on, or the drive is not running.
  bool Rescue();

  // What the hint and the toasts say, for the input in use.
  static std::string HintText(bool career, bool pad);
  static std::string RescuedText(bool career);

 private:
  bool PutOnRoad(GameObject& taxi, bool facingIntoTown);
  bool OutsideTown(const GameObject& taxi) const;
  float outside_ = 0.0f;  // s the taxi has been out of the town
  float stuck_ = 0.0f;    // s of throttle without getting anywhere
  bool hinted_ = false;   // the hint shows once per stuck spell
  bool usedPad_ = false;  // the last press came from a pad
};

}  // namespace ks
