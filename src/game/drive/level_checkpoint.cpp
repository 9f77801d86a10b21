/*
 * Times how long the taxi stays slow inside the volume: each physics step that finds it there adds
 * to or clears `held_`, and the first full hold is passed to the run's CheckpointHeld.
 */
#include "game/drive/level_checkpoint.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"
#include "game/drive/level_run.h"
#include "game/drive/spawn_handler.h"

namespace ks {

namespace {

bool IsTaxi(const Collider& other) {
  const Rigidbody* taxi = SpawnHandler::_rigidbody.get().get();
  return taxi && other.attachedRigidbody() == taxi;
}

}  // namespace

void LevelCheckpoint::OnTriggerStay(Collider& other) {
  if (reported_ || !IsTaxi(other)) return;
  const Time& time = engine().time();
  if (time.fixedTime == lastStep_) return;  // another of the taxi's colliders, same step
  // A step without the taxi inside breaks the stop.
  if (lastStep_ < 0.0 || time.fixedTime - lastStep_ > 1.5 * time.fixedDeltaTime) held_ = 0.0f;
  lastStep_ = time.fixedTime;

  const Rigidbody* body = other.attachedRigidbody();
  held_ = body->speed() < kStopBelowSpeed ? held_ + time.fixedDeltaTime : 0.0f;
  // The small margin absorbs float rounding: at a 0.02 s step, fifty additions may sum to slightly
  // under 1.
  if (held_ + 1e-4f < kHeldFor) return;
  reported_ = true;
  if (LevelRun* owner = run.get()) owner->CheckpointHeld(*this);
}

void LevelCheckpoint::OnTriggerExit(Collider& other) {
  if (IsTaxi(other)) held_ = 0.0f;
}

}  // namespace ks
