#pragma once
// Delayed calls by member function (Invoke / InvokeRepeating), due in game seconds.
#include <functional>
#include <vector>

#include "engine/core/time.h"
#include "engine/scene/component.h"

namespace ks {

class InvokeScheduler {
 public:
  explicit InvokeScheduler(const Time& time) : time_(time) {}

  void Schedule(const Component* owner, const InvokeKey& key, std::function<void()> call, float delay, float every);
  void Cancel(const Component* owner, const InvokeKey& key);
  void CancelOwner(const Component* owner);
  bool IsInvoking(const Component* owner, const InvokeKey& key) const;
  bool IsInvoking(const Component* owner) const;
  // Calls everything that is due (after Update).
  void RunDue();

 private:
  struct Entry {
    const Component* owner;
    InvokeKey key;
    std::function<void()> call;
    double due;
    float every;  // < 0: once
    bool cancelled = false;
  };
  // A repeating call with a tiny interval catches up at most this many times a frame.
  static constexpr int kMaxCatchUpCalls = 64;
  const Time& time_;
  std::vector<Entry> entries_;
};

}  // namespace ks
