/*
 * Links coroutines to the scheduler. A Routine owns its suspended frame until Release hands the
 * shared state over, and a co_await leaves a RoutineWait on the awaiting routine's state. The free
 * functions only build that wait; BeginWait stamps it with the current time and frame once the
 * coroutine has suspended.
 */
#include "engine/scene/routine.h"

#include "engine/scene/routine_scheduler.h"

namespace ks {

// A state still held here was never released, so its frame is destroyed before the other routine's
// state is taken over.
Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (state_ && state_->handle) state_->handle.destroy();
    state_ = std::exchange(o.state_, nullptr);
  }
  return *this;
}

Routine::~Routine() {
  // Never handed to a scheduler: the coroutine frame is ours to free.
  if (state_ && state_->handle) {
    auto h = std::exchange(state_->handle, nullptr);
    h.destroy();
  }
}

// The wait is recorded before StartChild because the child runs inside that call. Returning false
// resumes the awaiting coroutine immediately, so a child that ends without waiting costs its
// parent no frame.
bool Routine::await_suspend(std::coroutine_handle<promise_type> awaiting) {
  auto parent = awaiting.promise().state;
  RoutineWait wait;
  wait.kind = RoutineWait::Kind::Child;
  wait.child = state_;
  parent->wait = std::move(wait);
  return parent->scheduler->StartChild(Release(), parent);
}

void RoutineAwaitable::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
  auto& state = *h.promise().state;
  state.scheduler->BeginWait(state, std::move(wait));
}

namespace {
RoutineAwaitable Make(RoutineWait::Kind kind, double seconds = 0.0) {
  RoutineAwaitable a;
  a.wait.kind = kind;
  a.wait.until = seconds;  // relative here; BeginWait makes it absolute
  return a;
}
}  // namespace

RoutineAwaitable Wait(float seconds) { return Make(RoutineWait::Kind::GameTime, seconds); }
RoutineAwaitable WaitRealtime(float seconds) { return Make(RoutineWait::Kind::RealTime, seconds); }
RoutineAwaitable NextFrame() { return Make(RoutineWait::Kind::NextFrame); }
RoutineAwaitable EndOfFrame() { return Make(RoutineWait::Kind::EndOfFrame); }
RoutineAwaitable NextFixedStep() { return Make(RoutineWait::Kind::FixedStep); }
RoutineAwaitable WaitUntil(std::function<bool()> condition) {
  RoutineAwaitable a = Make(RoutineWait::Kind::Condition);
  a.wait.condition = std::move(condition);
  return a;
}
RoutineAwaitable WaitFor(std::shared_ptr<AsyncOperation> operation) {
  RoutineAwaitable a = Make(RoutineWait::Kind::Async);
  a.wait.async = std::move(operation);
  return a;
}

}  // namespace ks
