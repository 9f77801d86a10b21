#pragma once
// One taxi of the line-up put together: the drivable vehicle of its tuning preset under its
// low-poly body, with the handles the drive and the garage work through (paint and plate
// materials, wheel anchors with their rims, the rear right door on its hinge, the places where
// a passenger waits, sits and gets out, the camera's points and the headlights).
#include <array>

#include "engine/core/math.h"

namespace ks {

class Animator;
class Engine;
class GameObject;
class Light;
class Material;
class NavMeshObstacle;
class Transform;
namespace vehicle {
class VehicleController;
}

struct TaxiParts {
  int index = 0;
  GameObject* root = nullptr;  // "Taxi<index>", the vehicle (rigid body, chassis, controller)
  vehicle::VehicleController* controller = nullptr;
  GameObject* body = nullptr;         // the painted panels
  Material* bodyMaterial = nullptr;   // "_Color" the paint, "_1Decal" the livery texture over it
  Material* plateMaterial = nullptr;  // "_FaceColor" the plates' lettering
  GameObject* frontPlate = nullptr;   // each carries a WorldText
  GameObject* backPlate = nullptr;
  // Front left, front right, rear left, rear right; each anchor's first child is its rim.
  std::array<Transform*, 4> wheelAnchors{};
  Transform* doorPosition = nullptr;     // on the kerb, a metre out from the rear right door
  Transform* sittingPosition = nullptr;  // on the rear seat, scaled for a seated passenger
  Transform* exitPosition = nullptr;     // a step further out and back from the door
  GameObject* sittingCube = nullptr;
  GameObject* door = nullptr;  // carries the "Door" animator; its bone is "Hinge"
  Animator* doorAnimator = nullptr;
  Transform* doorHinge = nullptr;
  NavMeshObstacle* obstacle = nullptr;
  Transform* com = nullptr;       // the chase camera looks here, over the roof
  Transform* fixedPos = nullptr;  // a fixed view behind and above
  float cameraDistance = 7.0f;
  float cameraHeight = 2.8f;
  std::array<Light*, 2> headlights{};  // off until SetHeadlights
  Material* lampMaterial = nullptr;
};

// Builds taxi `index` (0–11; another index is logged and builds taxi 0) standing on the ground
// at `position` (the point under its middle), facing along `rotation`'s forward.
TaxiParts BuildTaxiBody(Engine& engine, int index, Vec3 position, Quat rotation = Quat(1, 0, 0, 0));

// The same on an object that already exists (a template's root): its pose is left as it is,
// its name too.
TaxiParts BuildTaxiInto(GameObject& root, int index);

// Turns the headlamps and their light on the road on or off (night drives).
void SetHeadlights(TaxiParts& taxi, bool on);

}  // namespace ks
