#pragma once
// A junction light: shows the mode of the traffic node it stands for (green Go, yellow Wait,
// red Stop) with its stop volume `SignalCube` on from Stop until the node says Go again. Lamps
// are updated every third frame, and the light goes dark and idle while the player is more than
// 200 units away (checked every 2 s). The player's car entering the stop volume while the node
// says Stop is a red-light crossing: it is raised on `RedLightCrossed()` and the drive decides
// what it costs.
#include <memory>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/run_static.h"
#include "engine/scene/component.h"

namespace ks {

class GameObject;
class TrafficNode;

class TrafficLight : public Component {
 public:
  static constexpr float kFarDistance = 200.0f;
  static constexpr float kCheckEvery = 2.0f;

  Ref<GameObject> currentNode;  // its transform is the junction node this light shows
  Ref<GameObject> redLight;
  Ref<GameObject> yellowLight;
  Ref<GameObject> greenLight;
  Ref<GameObject> SignalCube;  // the stop volume
  Ref<TrafficNode> nodeComponent;
  int count = 0;
  int nextframe = 2;
  bool faraway = false;

  // Every light's red-light crossings, for the drive controller to subscribe to; a fresh event
  // each run.
  static Event<TrafficLight&>& RedLightCrossed();

  void Start() override;
  void Update() override;
  void CheckDisttance();

 private:
  void ShowMode();
  void CubeEntered(Collider& other);
  static inline RunStatic<std::shared_ptr<Event<TrafficLight&>>> redLightCrossed_{};
  Subscription cubeEntered_;
  double cubeOnSince_ = -1.0;  // fixed time at which SignalCube was last switched on
};

}  // namespace ks
