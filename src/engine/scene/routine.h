#pragma once
// Timed routines: C++20 coroutines owned by a component.
//
//   Routine Blink() {
//     co_await Wait(0.5f);      // game seconds (stand still while timeScale is 0)
//     co_await NextFrame();
//   }
//   StartRoutine(Blink());
//
// A routine runs at once up to its first co_await; the engine resumes it in the frame phase its
// awaitable names. Routines stop when their component's object is hidden or destroyed (not when
// the component alone is disabled). A routine may co_await another routine; it resumes when that
// one ends.
#include <coroutine>
#include <functional>
#include <memory>
#include <utility>

namespace ks {

class RoutineScheduler;
class AsyncOperation;

// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind { None, GameTime, RealTime, NextFrame, EndOfFrame, FixedStep, Condition, Child, Async };
  Kind kind = Kind::None;
  double until = 0.0;                          // GameTime / RealTime
  int64_t frame = 0;                           // frame on which the wait began
  std::function<bool()> condition;             // Condition
  std::shared_ptr<struct RoutineState> child;  // Child
  std::shared_ptr<AsyncOperation> async;       // Async
};

// Shared between a running routine, its scheduler and any handle code keeps.
struct RoutineState {
  std::coroutine_handle<> handle;
  RoutineWait wait;
  RoutineScheduler* scheduler = nullptr;
  const void* owner = nullptr;  // the component that started it
  bool done = false;
  bool running = false;
  bool stopRequested = false;
  std::shared_ptr<RoutineState> parent;  // a routine that awaits this one
};

class Routine {
 public:
  struct promise_type {
    std::shared_ptr<RoutineState> state = std::make_shared<RoutineState>();
    Routine get_return_object() {
      state->handle = std::coroutine_handle<promise_type>::from_promise(*this);
      return Routine(state);
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept {
      state->done = true;
      return {};
    }
    void return_void() {}
    void unhandled_exception() { throw; }
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : state_(std::exchange(o.state_, nullptr)) {}
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // Awaiting a routine starts it under the awaiting routine's owner and resumes when it ends.
  bool await_ready() const noexcept { return false; }
  bool await_suspend(std::coroutine_handle<promise_type> awaiting);
  void await_resume() const noexcept {}

  // Hands the coroutine over to the scheduler.
  std::shared_ptr<RoutineState> Release() { return std::exchange(state_, nullptr); }

 private:
  explicit Routine(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
  std::shared_ptr<RoutineState> state_;
};

// A handle to a started routine, for StopRoutine. Empty when starting failed.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
  bool running() const {
    auto s = state_.lock();
    return s && !s->done && !s->stopRequested;
  }
  std::shared_ptr<RoutineState> lock() const { return state_.lock(); }
  explicit operator bool() const { return !state_.expired(); }

 private:
  std::weak_ptr<RoutineState> state_;
};

// Awaitables. Each one records what it waits for on the routine's state.
struct RoutineAwaitable {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h);
  void await_resume() const noexcept {}
};

// Game seconds: scaled by timeScale, so a paused game never ends the wait.
RoutineAwaitable Wait(float seconds);
// Real seconds, whatever the time scale.
RoutineAwaitable WaitRealtime(float seconds);
// The routine phase of the next frame.
RoutineAwaitable NextFrame();
// After this frame has been rendered.
RoutineAwaitable EndOfFrame();
// After the next physics step (never while time stands still).
RoutineAwaitable NextFixedStep();
// The first routine phase in which `condition` holds (checked once a frame).
RoutineAwaitable WaitUntil(std::function<bool()> condition);
// Until an asynchronous operation (scene load, web request) is done. Nothing in the game awaits
// one yet; kept as the routine wait for one.
RoutineAwaitable WaitFor(std::shared_ptr<AsyncOperation> operation);

// Progress of something that finishes over several frames.
class AsyncOperation {
 public:
  float progress = 0.0f;
  bool isDone = false;
  // Scene loads hold at 0.9 progress until this is set.
  bool allowSceneActivation = true;
  std::function<void()> completed;
  void Complete() {
    progress = 1.0f;
    isDone = true;
    if (completed) completed();
  }
};

}  // namespace ks
