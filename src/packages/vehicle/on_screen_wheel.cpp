#include "packages/vehicle/on_screen_wheel.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/rect_transform.h"

namespace ks::vehicle {

namespace {
// Closer to the centre than this (window pixels) a small move swings the bearing wildly.
constexpr float kDeadRadius = 4.0f;
constexpr float kDegreesPerRadian = 57.29577951f;

// The shortest turn from one bearing to another, in (-180, 180].
float Turn(float from, float to) {
  float d = std::fmod(to - from, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}
}  // namespace

bool OnScreenWheel::Bearing(Vec2 windowPoint, float& degrees) const {
  const RectTransform* rect = gameObject().GetComponent<RectTransform>();
  if (!rect) return false;
  const Vec2 v = windowPoint - rect->screenRect().center();
  if (std::sqrt(v.x * v.x + v.y * v.y) < kDeadRadius) return false;
  // Window pixels have y down, so the bearing grows clockwise as the player sees it.
  degrees = std::atan2(v.y, v.x) * kDegreesPerRadian;
  return true;
}

void OnScreenWheel::OnPointerDown(const PointerEventData& e) {
  held_ = true;
  haveBearing_ = Bearing(e.position, lastBearing_);
}

void OnScreenWheel::Follow(Vec2 windowPoint) {
  if (!held_) return;
  float bearing = 0.0f;
  if (!Bearing(windowPoint, bearing)) return;
  // Turns add up from where the wheel is, so grabbing it anywhere does not make it jump.
  if (haveBearing_) SetAngle(angle_ + Turn(lastBearing_, bearing));
  lastBearing_ = bearing;
  haveBearing_ = true;
}

void OnScreenWheel::SetAngle(float degrees) {
  const float lock = std::max(maximumSteeringAngle, 1.0f);
  angle_ = std::isfinite(degrees) ? std::clamp(degrees, -lock, lock) : 0.0f;
  input = angle_ / lock;
  transform().SetLocalEulerAngles({0.0f, 0.0f, -angle_});
}

void OnScreenWheel::OnDisable() {
  held_ = false;
  haveBearing_ = false;
  SetAngle(0.0f);
}

void OnScreenWheel::Update() {
  if (held_ || angle_ == 0.0f) return;
  const float step = returnSpeed * engine().time().deltaTime;
  if (returnSpeed <= 0.0f || step >= std::fabs(angle_)) {
    SetAngle(0.0f);
    return;
  }
  SetAngle(angle_ - std::copysign(step, angle_));
}

}  // namespace ks::vehicle
