/*
 * Turns input into goals on each fixed step and moves the view part of the way toward them. The
 * fields x, y and distance are the goals, while dist and the transform's own rotation trail
 * behind.
 */
#include "game/drive/rotate_cam.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"

namespace ks {

// With limits -20 and 80, 350 becomes -10. No whole turn fits 200: it is 170 past the middle of
// 30, so it gives 80, while 300 is 270 past it and gives -20.
float RotateCam::ClampAngle(float a, float min, float max) {
  while (max < min) max += 360.0f;
  while (a > max) a -= 360.0f;
  while (a < min) a += 360.0f;
  if (a > max) return a - (max + min) * 0.5f < 180.0f ? max : min;
  return a;
}

void RotateCam::Awake() { dist = distance; }

void RotateCam::TakeCurrentAngles() {
  const Vec3 angles = transform().eulerAngles();
  x = angles.y;
  y = angles.x;
}

void RotateCam::Start() {
  started_ = true;
  TakeCurrentAngles();
}

// Shown again later (the next result screen), it orbits on from wherever the view is then.
void RotateCam::OnEnable() {
  if (started_) TakeCurrentAngles();
}

void RotateCam::FixedUpdate() {
  if (!target) return;
  const Input* input = engine().Get<Input>();
  const float mouseX = input ? input->GetAxis("Mouse X") : 0.0f;
  const float mouseY = input ? input->GetAxis("Mouse Y") : 0.0f;
  const float wheel = input ? input->GetAxis("Mouse ScrollWheel") : 0.0f;
  const float dt = engine().time().deltaTime;

  // Mouse movement is not scaled by time; only the idle turn is.
  x += mouseX != 0.0f ? mouseX * xSpeed : dt * xSpeed;
  y -= mouseY * ySpeed;
  distance -= wheel * distSpeed;
  y = ClampAngle(y, yMinLimit, yMaxLimit);
  distance = std::clamp(distance, distMinLimit, distMaxLimit);

  // The factor is capped at 1, so a long step lands on the goal instead of overshooting.
  dist += (distance - dist) * std::clamp(distDamping * dt, 0.0f, 1.0f);
  const Quat rotation =
      glm::slerp(transform().rotation(), Euler(y, x, 0.0f), std::clamp(dt * orbitDamping, 0.0f, 1.0f));
  transform().SetRotation(rotation);
  transform().SetPosition(rotation * Vec3(0.0f, 0.0f, -dist) + target->transform().position());
}

}  // namespace ks
