#pragma once
// The taxi's boarding points: where a passenger walks to, sits and steps out to, the animated
// door, the passenger-spawning volume that travels with the taxi and the route drawer. The
// door-position volume (tag "doorPos") carries a CarPoints of its own whose Door names the door
// the passenger opens. Transforms are held as their objects.
#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace ks {

class DrawMapPath;
class GameObject;
class NavMeshObstacle;

class CarPoints : public Component {
 public:
  Ref<GameObject> DoorPosition, SittingPosition, ExitPosition;
  Ref<NavMeshObstacle> meshObstacle;
  Ref<GameObject> Door;  // its Animator has the bools "open" and "close"
  Ref<GameObject> SittingCube;
  Ref<GameObject> PointsController;
  Ref<DrawMapPath> mapPath;
};

}  // namespace ks
