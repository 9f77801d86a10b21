#include "engine/scene/invoke_scheduler.h"

#include <algorithm>

namespace ks {

void InvokeScheduler::Schedule(const Component* owner, const InvokeKey& key, std::function<void()> call, float delay,
                               float every) {
  entries_.push_back({owner, key, std::move(call), time_.time + std::max(0.0f, delay), every});
}

void InvokeScheduler::Cancel(const Component* owner, const InvokeKey& key) {
  for (auto& e : entries_)
    if (e.owner == owner && e.key == key) e.cancelled = true;
}

void InvokeScheduler::CancelOwner(const Component* owner) {
  for (auto& e : entries_)
    if (e.owner == owner) e.cancelled = true;
}

bool InvokeScheduler::IsInvoking(const Component* owner, const InvokeKey& key) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return !e.cancelled && e.owner == owner && e.key == key; });
}

bool InvokeScheduler::IsInvoking(const Component* owner) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return !e.cancelled && e.owner == owner; });
}

void InvokeScheduler::RunDue() {
  // Calls scheduled by these calls wait for the next frame.
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    for (int n = 0; n < kMaxCatchUpCalls; ++n) {
      Entry& e = entries_[i];
      if (e.cancelled || time_.time < e.due) break;
      if (e.every > 0.0f) {
        // Counted from the due time, not from now: due 1.0, every 0.5 and time 2.1 give calls for
        // 1.0, 1.5 and 2.0, with 2.5 next.
        e.due += e.every;
      } else {
        // Marked before the call, so inside it the entry no longer counts for IsInvoking.
        e.cancelled = true;
      }
      auto call = e.call;  // the call may schedule more and move the vector
      call();
      if (entries_[i].every <= 0.0f) break;
    }
  }
  std::erase_if(entries_, [](const Entry& e) { return e.cancelled; });
}

}  // namespace ks
