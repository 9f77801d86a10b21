#pragma once
// The passenger panel shown when a passenger is seated: the requirement badges, the passenger's
// name and label. The drive holds the taxi still until the player confirms it.
#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace ks {

class GameObject;
class Text;

class ClientPanel : public Component {
 public:
  Ref<GameObject> redlight, Overspeed;  // the requirement badges
  Ref<Text> clientName, clientType;
  Ref<Text> destination;  // "Destination: <street>" when the requirement names one

  void OnEnable() override;
};

}  // namespace ks
