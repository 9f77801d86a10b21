#include "engine/scene/component.h"

#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/scene/lifecycle.h"

namespace ks {

Transform& Component::transform() const { return owner_->transform(); }
Engine& Component::engine() const { return owner_->engine(); }

bool Component::isActiveAndEnabled() const { return enabled_ && !destroyed_ && owner_->activeInHierarchy(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before Awake, or while the object is inactive, only the flag changes and no hook runs.
  if (!awoken_ || !owner_->activeInHierarchy()) return;
  if (enabled) {
    Lifecycle::Enable(*this);
  } else {
    Lifecycle::Disable(*this);
  }
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (destroyed_ || !owner_->activeInHierarchy()) {
    engine().log().Warning("Routine could not be started because the object '" + owner_->name + "' is inactive");
    return {};
  }
  return engine().routines().Start(std::move(routine), this);
}

void Component::StopRoutine(const RoutineHandle& handle) {
  // The handle does not keep a routine alive, so the lock can come back empty. A routine started
  // by another component is left running.
  if (auto s = handle.lock(); s && s->owner == this) engine().routines().Stop(s);
}

void Component::ScheduleInvoke(const InvokeKey& key, std::function<void()> call, float delay, float every) {
  // A destroyed component takes no new calls.
  if (destroyed_) return;
  engine().invokes().Schedule(this, key, std::move(call), delay, every);
}

void Component::CancelInvokeKey(const InvokeKey& key) { engine().invokes().Cancel(this, key); }
void Component::CancelInvoke() { engine().invokes().CancelOwner(this); }
bool Component::IsInvokingKey(const InvokeKey& key) const { return engine().invokes().IsInvoking(this, key); }
bool Component::IsInvoking() const { return engine().invokes().IsInvoking(this); }

}  // namespace ks
