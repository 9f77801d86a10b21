#include "engine/scene/routine_scheduler.h"

#include <algorithm>

namespace ks {

RoutineScheduler::~RoutineScheduler() { StopAll(); }

RoutineHandle RoutineScheduler::Start(Routine routine, const void* owner) {
  auto state = routine.Release();
  if (!state) return {};
  state->scheduler = this;
  state->owner = owner;
  // Listed before the first Resume, so a StopOwner call made by the routine's own opening code
  // already finds it.
  routines_.push_back(state);
  Resume(state);
  return RoutineHandle(state);
}

bool RoutineScheduler::StartChild(const std::shared_ptr<RoutineState>& child,
                                  const std::shared_ptr<RoutineState>& parent) {
  child->scheduler = this;
  child->owner = parent->owner;
  child->parent = parent;
  routines_.push_back(child);
  Resume(child);
  // A child that ended at once lets the parent carry on without suspending.
  return !child->done;
}

void RoutineScheduler::BeginWait(RoutineState& state, RoutineWait wait) {
  switch (wait.kind) {
    case RoutineWait::Kind::GameTime:
      wait.until += time_.time;
      break;
    case RoutineWait::Kind::RealTime:
      wait.until += time_.unscaledTime;
      break;
    default:
      break;
  }
  wait.frame = wait.kind == RoutineWait::Kind::FixedStep ? fixedSteps_ : time_.frameCount;
  state.wait = std::move(wait);
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& state) {
  if (!state->handle || state->done || state->stopRequested) return;
  state->running = true;
  // Cleared before resuming, because the coroutine records its next wait while resume() is still
  // running.
  state->wait = {};
  state->handle.resume();
  state->running = false;
  if (state->stopRequested) {
    Destroy(*state);
  } else if (state->done) {
    Finish(state);
  }
}

void RoutineScheduler::Finish(const std::shared_ptr<RoutineState>& state) {
  // Taken out first, because Destroy clears the parent link.
  auto parent = std::exchange(state->parent, nullptr);
  Destroy(*state);
  // The parent goes on at once, unless it is the one that started this child just now.
  if (parent && !parent->running && !parent->done && !parent->stopRequested) Resume(parent);
}

void RoutineScheduler::Destroy(RoutineState& state) {
  state.done = true;
  if (state.handle) {
    // The handle is emptied before the frame is destroyed, so a call back into the scheduler from
    // a local's destructor finds nothing left to free.
    auto h = std::exchange(state.handle, nullptr);
    h.destroy();
  }
  state.parent.reset();
  state.wait = {};
}

// Stopping travels down the chain: an entry whose parent is this state is the child it awaits. If
// A awaits B and B awaits C, stopping A ends all three.
void RoutineScheduler::Stop(const std::shared_ptr<RoutineState>& state) {
  if (!state || state->done) return;
  state->stopRequested = true;
  if (!state->running) Destroy(*state);
  // A routine that awaits this one is stopped with it.
  for (auto& r : routines_)
    if (r->parent == state) Stop(r);
  if (state->parent && state->parent->wait.child == state) state->parent->wait.child.reset();
}

void RoutineScheduler::StopOwner(const void* owner) {
  // Goes by index and holds its own pointer to each entry, since destroying a frame runs
  // destructors that could add to the list.
  for (size_t i = 0; i < routines_.size(); ++i) {
    auto r = routines_[i];
    if (r->owner == owner && !r->done) {
      r->stopRequested = true;
      if (!r->running) Destroy(*r);
    }
  }
}

void RoutineScheduler::StopAll() {
  for (auto& r : routines_) {
    r->stopRequested = true;
    if (!r->running) Destroy(*r);
  }
  Compact();
}

bool RoutineScheduler::Due(const RoutineState& s, RoutineWait::Kind phase) const {
  const RoutineWait& w = s.wait;
  using K = RoutineWait::Kind;
  if (phase == K::EndOfFrame) return w.kind == K::EndOfFrame;
  if (phase == K::FixedStep) return w.kind == K::FixedStep && fixedSteps_ > w.frame;
  // Every other wait ends at the earliest in the frame after it began.
  if (time_.frameCount <= w.frame) return false;
  switch (w.kind) {
    case K::GameTime:
      return time_.time >= w.until;
    case K::RealTime:
      return time_.unscaledTime >= w.until;
    case K::NextFrame:
      return true;
    case K::Condition:
      return !w.condition || w.condition();
    case K::Async:
      return !w.async || w.async->isDone;
    default:
      return false;
  }
}

void RoutineScheduler::RunPhase(RoutineWait::Kind phase) {
  // Routines started during this phase wait for the next one.
  const size_t count = routines_.size();
  // The second bound matters when a resumed routine calls StopAll, which compacts the list in the
  // middle of this loop.
  for (size_t i = 0; i < count && i < routines_.size(); ++i) {
    auto r = routines_[i];
    if (!r->done && !r->stopRequested && !r->running && Due(*r, phase)) Resume(r);
  }
  Compact();
}

// None matches no wait here; it selects the general branch of Due, which handles everything but
// EndOfFrame and FixedStep.
void RoutineScheduler::AfterUpdate() { RunPhase(RoutineWait::Kind::None); }

void RoutineScheduler::AfterFixedStep() {
  // Counted before the phase runs: a wait stamped at step 3 is due once the counter reads 4.
  ++fixedSteps_;
  RunPhase(RoutineWait::Kind::FixedStep);
}

void RoutineScheduler::AfterRender() { RunPhase(RoutineWait::Kind::EndOfFrame); }

void RoutineScheduler::Compact() {
  std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& r) { return r->done && !r->running; });
}

}  // namespace ks
