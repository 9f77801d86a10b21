#pragma once
// The drive's camera, "Drive Camera": by default the game's own vehicle-following camera
// (VehicleCameraController); the preference "ChaseCamera" set to 1 picks the vehicle package's
// chase camera instead. Behind the level-complete screen the camera orbits the taxi.
namespace ks {

class Engine;
class GameObject;
struct DriveHud;

inline constexpr const char* kChaseCameraPref = "ChaseCamera";

GameObject& BuildDriveCamera(Engine& engine);

// After the HUD is built: the screen-wide drag area under the HUD's controls that turns the
// chase into a free orbit while dragged, the "Camera" view key, and the orbit behind the
// level-complete screen.
void WireDriveCamera(GameObject& camera, const DriveHud& hud);

}  // namespace ks
