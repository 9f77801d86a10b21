#pragma once
// How the vehicle-following camera orbits the taxi while the player drags on the screen: speeds
// per unit of the look axes, the pitch and distance limits, and how quickly it closes on them.
namespace ks {

struct CameraOrbitSettings {
  float distance = 10.0f;        // the distance the orbit is heading for
  float horizontalSpeed = 5.0f;  // degrees of yaw per unit of "Mouse X"
  float verticalSpeed = 2.5f;    // degrees of pitch per unit of "Mouse Y"
  float distanceSpeed = 10.0f;   // metres per unit of "Mouse ScrollWheel"
  float minVerticalAngle = -20.0f;
  float maxVerticalAngle = 80.0f;
  float minDistance = 5.0f;
  float maxDistance = 50.0f;
  float orbitDamping = 4.0f;     // per second
  float distanceDamping = 4.0f;  // per second
};

}  // namespace ks
