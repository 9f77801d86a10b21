#pragma once
// How the vehicle-following camera chases the taxi: how far behind and how high it sits, where
// it looks, and how quickly height, heading and the travel direction it swings to catch up.
namespace ks {

struct CameraSmoothFollowSettings {
  float distance = 10.0f;        // metres behind the followed point
  float height = 5.0f;           // metres above it
  float viewHeightRatio = 0.5f;  // the point looked at sits height × this above the followed point
  float heightDamping = 2.0f;    // per second
  float rotationDamping = 3.0f;  // per second
  bool followVelocity = true;    // swing in behind the travel; otherwise behind the facing
  float velocityDamping = 5.0f;  // per second
};

}  // namespace ks
