#pragma once
// A route drawn once on request (a scene button), over the "Walkable" area, from this object to a
// target; with DrawPath set it keeps following the target every frame.
#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "game/drive/route_line.h"

namespace ks {

class GameObject;
class LineRenderer;
class NavMeshAgent;

class DrawMapPathOnStart : public Component {
 public:
  NavPath path;
  Ref<LineRenderer> line;   // scene-set
  Ref<NavMeshAgent> agent;  // scene-set
  int RoadArea = 0;         // the "Walkable" area's bit
  bool DrawPath = false;    // scene-set: keep redrawing
  NavMeshHit hit;
  Ref<GameObject> trans;  // the target

  void Update() override;

  void SetDestinationAtFirst(GameObject& target);

 private:
  // Redraws the route to `target` when a walkable point is near.
  void Redraw(GameObject& target);

  std::vector<Vec3> points_;
  bool warnedNoLine_ = false;
};

}  // namespace ks
