#pragma once
// The route drawer on the taxi: while it has a target it draws the way there along the "Road"
// area of the navigation mesh into the drive's route line, every third frame; off the road it
// keeps showing the last route.
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/run_static.h"
#include "engine/scene/component.h"
#include "game/drive/route_line.h"

namespace ks {

class GameObject;
class LineRenderer;
class NavMeshAgent;

class DrawMapPath : public Component {
 public:
  static inline RunStatic<DrawMapPath*> _instance{nullptr};

  std::vector<Vec3> path;  // the last computed corners
  Ref<GameObject> Target;  // none: no routing
  Ref<LineRenderer> line;
  Ref<NavMeshAgent> agent;
  int RoadArea = 0;
  std::vector<Vec3> aa;  // corners of the last non-empty route
  int totalPositions = 0;
  bool isTaxi = false;
  float waitTime = 2.0f;  // frames between route updates
  float counter = 0.0f;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void ResetTarget();
  void SetDestinationAtFirst(GameObject& target);

 private:
  // One route query from the drawer to `to` on the "Road" area.
  void Route(Vec3 to);
  void TakeDriveLine();

  RouteQuery query_;
  bool warnedNoLine_ = false;
};

}  // namespace ks
