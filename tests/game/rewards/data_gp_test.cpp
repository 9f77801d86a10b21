#include "game/rewards/data_gp.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>

#include "engine/scene/engine.h"

namespace ks {
namespace {

// A screen that asks for a reward kind, the way the game's screens do: it registers while alive.
class AskingScreen : public Component {
 public:
  explicit AskingScreen(int kind) : kind_(kind) {}
  int paid = 0;
  void Awake() override {
    Data_GP::SetRewardHandler(
        kind_, [this] { ++paid; }, this);
  }
  // Passing itself as the owner limits the removal to its own registration; a handler that a newer
  // screen has set for the same kind stays.
  void OnDestroy() override { Data_GP::ClearRewardHandler(kind_, this); }

 private:
  int kind_;
};

struct DispatchFixture : ::testing::Test {
  Engine engine;
  Data_GP& dispatcher = engine.CreateObject("Data_GP").AddComponent<Data_GP>();
  // Indexed directly by kind. Eight slots also cover 0, 1 and 7, the numbers next to the table, so
  // a payment to a wrong neighbour shows up.
  std::array<int, 8> paid{};

  void RegisterEveryKind() {
    for (int kind = Data_GP::kFirstKind; kind <= Data_GP::kLastKind; ++kind)
      Data_GP::SetRewardHandler(kind, [this, kind] { ++paid[kind]; });
  }
  void Watch(int kind) {
    Data_GP::AdType = kind;
    Data_GP::RewardedAdWatched();
  }
  int NoHandlerLines() {
    int n = 0;
    for (const LogEntry& e : engine.log().entries())
      if (e.text.find("Reward not paid: no live screen for kind") != std::string::npos) ++n;
    return n;
  }
};

TEST_F(DispatchFixture, EachKindPaysOnlyItsOwnScreenOnce) {
  RegisterEveryKind();
  for (int kind = Data_GP::kFirstKind; kind <= Data_GP::kLastKind; ++kind) {
    // A copy of the counters lets each round expect exactly one of them to grow by 1, whatever the
    // earlier rounds have added.
    const std::array<int, 8> before = paid;
    Watch(kind);
    for (int other = 0; other < 8; ++other) EXPECT_EQ(paid[other], before[other] + (other == kind ? 1 : 0)) << kind;
    // The kind stays pending: the asking screens set it anew each time.
    EXPECT_EQ(Data_GP::AdType.get(), kind);
  }
}

TEST_F(DispatchFixture, KindsOutsideTheTablePayNothingAndSayNothing) {
  RegisterEveryKind();
  for (int kind : {0, 1, 8, -1, 100}) Watch(kind);
  for (int n : paid) EXPECT_EQ(n, 0);
  EXPECT_EQ(NoHandlerLines(), 0);
}

TEST_F(DispatchFixture, AKindWithoutItsScreenLogsOneLineAndPaysNothing) {
  RegisterEveryKind();
  Data_GP::ClearRewardHandler(3);
  Watch(3);
  EXPECT_EQ(paid[3], 0);
  EXPECT_EQ(NoHandlerLines(), 1);
  EXPECT_FALSE(Data_GP::HasRewardHandler(3));
  EXPECT_TRUE(Data_GP::HasRewardHandler(4));
}

TEST_F(DispatchFixture, AScreenPaysWhileAliveAndNotAfterItIsGone) {
  GameObject& screen = engine.CreateObject("Drive");
  AskingScreen& asking = screen.AddComponent<AskingScreen>(5);
  Watch(5);
  EXPECT_EQ(asking.paid, 1);

  engine.Destroy(screen);
  // The step lets the destruction go through, so OnDestroy has removed the handler before the next
  // Watch. From here on asking must not be read.
  engine.Step(1.0 / 60.0);
  Watch(5);
  EXPECT_EQ(NoHandlerLines(), 1);
}

TEST_F(DispatchFixture, AnOldScreenGoingAwayLeavesTheNewerScreensHandler) {
  GameObject& oldScreen = engine.CreateObject("Drive");
  oldScreen.AddComponent<AskingScreen>(3);
  // A reloaded scene wakes its new screen before the old one is torn down.
  AskingScreen& fresh = engine.CreateObject("Drive (reloaded)").AddComponent<AskingScreen>(3);
  // The old screen's OnDestroy clears kind 3 with itself as owner, but the entry already belongs
  // to fresh, so nothing is removed.
  engine.Destroy(oldScreen);
  engine.Step(1.0 / 60.0);
  Watch(3);
  EXPECT_EQ(fresh.paid, 1);
}

TEST_F(DispatchFixture, APaymentThatClearsItsOwnHandlerFinishesSafely) {
  int calls = 0;
  // The handler empties its own table entry while it runs. The dispatcher therefore has to keep
  // the callable alive until it returns, or the captured reference to calls would be gone before
  // the increment. The second Watch finds no handler, so the count stays 1.
  Data_GP::SetRewardHandler(6, [&calls] {
    Data_GP::ClearRewardHandler(6);
    ++calls;  // the handler's captures are still alive here
  });
  Watch(6);
  Watch(6);
  EXPECT_EQ(calls, 1);
}

TEST_F(DispatchFixture, OnlyTheTablesKindsTakeHandlers) {
  EXPECT_THROW(Data_GP::SetRewardHandler(1, [] {}), std::invalid_argument);
  EXPECT_THROW(Data_GP::SetRewardHandler(8, [] {}), std::invalid_argument);
  EXPECT_THROW(Data_GP::SetRewardHandler(-1, [] {}), std::invalid_argument);
  EXPECT_NO_THROW(Data_GP::ClearRewardHandler(9));
}

TEST(Data_GP, ANewRunStartsWithNoKindAndNoHandlers) {
  {
    // The inner scope ends this engine before the second one starts; kind 4 and its handler would
    // otherwise carry over in the static state.
    Engine first;
    Data_GP::AdType = 4;
    Data_GP::SetRewardHandler(4, [] {});
  }
  Engine second;
  EXPECT_EQ(Data_GP::AdType.get(), 0);
  for (int kind = Data_GP::kFirstKind; kind <= Data_GP::kLastKind; ++kind)
    EXPECT_FALSE(Data_GP::HasRewardHandler(kind));
}

TEST(Data_GP, TheFirstDispatcherIsTheInstanceAndSurvivesSceneChanges) {
  Engine engine;
  engine.scenes().Register("Boot", [&engine](Scene&) { engine.CreateObject("Data_GP").AddComponent<Data_GP>(); });
  // An empty scene: the dispatcher can still exist after this load only if it outlived the scene
  // that created it.
  engine.scenes().Register("Menu", [](Scene&) {});
  engine.scenes().LoadScene("Boot");
  engine.RunFrames(2);
  Data_GP* first = Data_GP::instance;
  ASSERT_NE(first, nullptr);
  engine.scenes().LoadScene("Menu");
  engine.RunFrames(2);
  EXPECT_EQ(Data_GP::instance.get(), first);
  EXPECT_FALSE(first->destroyed());
}

}  // namespace
}  // namespace ks
