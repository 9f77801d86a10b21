/*
 * Checks that events, weak references and run statics cope with things ending at awkward moments.
 * Handles die before or after their event, a handler drops itself during a raise, and a Ref loses
 * its target. Inner blocks set the order of destruction.
 */
#include "engine/core/event.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/run_static.h"

namespace ks {
namespace {

TEST(Event, SubscriptionHandleUnsubscribesWhenDropped) {
  Event<int> e;
  std::vector<int> got;
  {
    Subscription s = e.Subscribe([&](int v) { got.push_back(v); });
    e.Invoke(1);
  }
  e.Invoke(2);
  EXPECT_EQ(got, std::vector<int>{1});
  EXPECT_EQ(e.size(), 0u);
}

TEST(Event, HandlersMaySubscribeAndUnsubscribeWhileRaised) {
  Event<> e;
  int calls = 0;
  // Declared before subscribing, since the handler captures it to drop its own subscription.
  std::optional<Subscription> self;
  self = e.Subscribe([&] {
    ++calls;
    self.reset();                     // unsubscribes itself mid-raise
    e.AddListener([&] { ++calls; });  // joins from the next raise
  });
  e.Invoke();
  EXPECT_EQ(calls, 1);
  e.Invoke();
  // Only the listener added in the first raise is left, so 1 + 1 gives 2.
  EXPECT_EQ(calls, 2);
}

TEST(Event, HandleOutlivingItsEventIsHarmless) {
  Subscription s;
  Event<> survivor;
  survivor.AddListener([] {});
  {
    Event<> e;
    s = e.Subscribe([] {});
  }
  s.Reset();  // must not touch the dead event (the sanitizer build watches this)
  EXPECT_EQ(survivor.size(), 1u);
}

struct Thing : Trackable {
  int value = 3;
};

TEST(Ref, ReadsEmptyOnceTargetIsGone) {
  Ref<Thing> ref;
  EXPECT_FALSE(ref);
  {
    Thing t;
    ref = &t;
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref->value, 3);
  }
  EXPECT_FALSE(ref);
  EXPECT_EQ(ref.get(), nullptr);
}

RunStatic<int> runCounter{5};

TEST(RunStatic, ResetRestoresInitialValue) {
  runCounter = 9;
  ResetRunStatics();
  EXPECT_EQ(runCounter.get(), 5);
}

}  // namespace
}  // namespace ks
