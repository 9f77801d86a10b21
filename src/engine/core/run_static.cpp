/*
 * Collects reset callbacks and runs them in registration order.
 */
#include "engine/core/run_static.h"

#include <vector>

namespace ks {

namespace {
// A function-local static is built on first use, whatever the static initialisation order.
std::vector<std::function<void()>>& Resets() {
  static std::vector<std::function<void()>> resets;
  return resets;
}
}  // namespace

void detail::RegisterRunStaticReset(std::function<void()> reset) { Resets().push_back(std::move(reset)); }

void ResetRunStatics() {
  for (auto& r : Resets()) r();
}

}  // namespace ks
