#pragma once
// A stand-alone route drawer for show scenes: the same every-third-frame route along the "Road"
// area as the taxi's drawer, into a line of its own scene.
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

class DrawMapPathDemo : public Component {
 public:
  static inline RunStatic<DrawMapPathDemo*> _instance{nullptr};

  std::vector<Vec3> path;  // the last computed corners
  Ref<GameObject> Target;  // none: no routing
  Ref<LineRenderer> line;  // scene-set
  Ref<NavMeshAgent> agent;
  int RoadArea = 0;
  std::vector<Vec3> aa;  // corners of the last non-empty route
  int totalPositions = 0;
  bool isTaxi = false;
  float waitTime = 2.0f;  // frames between route updates
  float counter = 0.0f;
  float LineWidth = 0.0f;  // kept for the scene; the line's own width is what is drawn

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  void ResetTarget();
  void SetDestinationAtFirst(GameObject& target);

 private:
  void Route(Vec3 to);

  RouteQuery query_;
  bool warnedNoLine_ = false;
};

}  // namespace ks
