#pragma once
// Runs the routines of one engine: starts them, resumes each in the frame phase its awaitable
// names, and stops them with their owner.
#include <memory>
#include <vector>

#include "engine/core/time.h"
#include "engine/scene/routine.h"

namespace ks {

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Time& time) : time_(time) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  RoutineHandle Start(Routine routine, const void* owner);
  // Starts `child` for a routine that awaits it. False when it ended before its first wait.
  bool StartChild(const std::shared_ptr<RoutineState>& child, const std::shared_ptr<RoutineState>& parent);
  void Stop(const std::shared_ptr<RoutineState>& state);
  void StopOwner(const void* owner);
  void StopAll();

  // Frame phases
  void AfterUpdate();     // game/real-time waits, next frame, conditions, async operations
  void AfterFixedStep();  // NextFixedStep
  void AfterRender();     // EndOfFrame

  // Filled in on suspension.
  void BeginWait(RoutineState& state, RoutineWait wait);
  size_t runningCount() const { return routines_.size(); }

 private:
  void Resume(const std::shared_ptr<RoutineState>& state);
  void Finish(const std::shared_ptr<RoutineState>& state);
  void Destroy(RoutineState& state);
  bool Due(const RoutineState& state, RoutineWait::Kind phase) const;
  void RunPhase(RoutineWait::Kind phase);
  void Compact();

  const Time& time_;
  int64_t fixedSteps_ = 0;
  std::vector<std::shared_ptr<RoutineState>> routines_;
};

}  // namespace ks
