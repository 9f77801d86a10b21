#include "packages/toast/toast.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace ks::toast {
namespace {

class ToastTest : public ::testing::Test {
 protected:
  ToastTest() : ui(InstallUi(engine)), canvas(engine.CreateObject("Canvas")) {
    ui.SetWindowSize(1920, 1080);
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<CanvasScaler>();
    canvas.AddComponent<RectTransform>();
    toast = &Toast::Build(engine, canvas, 140.0f);
    Run(0.1f);
  }
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) engine.Step(1.0 / 60.0);
  }
  // The lines shown, in order, until the queue runs dry.
  std::vector<std::string> Watch() {
    std::vector<std::string> seen;
    for (int i = 0; i < 60 * 10 && toast->showing(); ++i) {
      if (seen.empty() || seen.back() != toast->current()) seen.push_back(toast->current());
      engine.Step(1.0 / 60.0);
    }
    return seen;
  }
  UiRect PillRect() {
    ui.LayoutNow();
    return toast->box->screenRect();
  }

  Engine engine;
  UiSystem& ui;
  GameObject& canvas;
  Toast* toast = nullptr;
};

TEST_F(ToastTest, ALineShowsForTwoSecondsFadingAtTheEndAndIsLogged) {
  EXPECT_FALSE(toast->pill->activeSelf()) << "hidden until there is a line";
  toast->Show("Back on the road");
  engine.Step(1.0 / 60.0);
  EXPECT_TRUE(toast->pill->activeSelf());
  EXPECT_EQ(toast->label->text, "Back on the road");
  EXPECT_TRUE(engine.log().Contains("Toast: Back on the road"));
  Run(1.4f);
  EXPECT_FLOAT_EQ(toast->group->alpha, 1.0f) << "full strength before the fade";
  Run(0.3f);
  EXPECT_GT(toast->group->alpha, 0.0f);
  EXPECT_LT(toast->group->alpha, 1.0f) << "fading in its last moments";
  Run(0.35f);
  EXPECT_FALSE(toast->showing());
  EXPECT_FALSE(toast->pill->activeSelf()) << "gone after 2 s";
}

TEST_F(ToastTest, LinesWaitTheirTurnAtMostThreeAndRepeatsAreDropped) {
  struct Case {
    std::vector<std::string> asked;
    std::vector<std::string> shown;
  };
  const std::vector<Case> cases = {
      {{"A", "B"}, {"A", "B"}},
      {{"A", "A", "B", "A"}, {"A", "B"}},
      // A full queue lets its oldest waiting line go, never the one shown or the newest.
      {{"A", "B", "C", "D"}, {"A", "C", "D"}},
      {{"A", "B", "C", "D", "E"}, {"A", "D", "E"}},
  };
  for (const Case& c : cases) {
    for (const std::string& line : c.asked) toast->Show(line);
    EXPECT_LE(toast->lineCount(), Toast::kMaxLines);
    EXPECT_EQ(Watch(), c.shown) << "after asking for " << c.asked.size() << " lines";
    engine.log().Clear();
  }
}

TEST_F(ToastTest, EachWaitingLineGetsItsOwnTwoSecondsAndLogLine) {
  toast->Show("View: chase");
  toast->Show("View: top-down");
  Run(1.9f);
  EXPECT_EQ(toast->current(), "View: chase");
  EXPECT_FALSE(engine.log().Contains("Toast: View: top-down")) << "logged when shown, not when asked";
  Run(0.2f);
  EXPECT_EQ(toast->current(), "View: top-down");
  EXPECT_FLOAT_EQ(toast->group->alpha, 1.0f) << "the next line starts at full strength";
  EXPECT_TRUE(engine.log().Contains("Toast: View: top-down"));
}

TEST_F(ToastTest, ALineShownAtOnceReplacesTheOneShowingAndTheRestWait) {
  toast->Show("Stuck? Press R");
  toast->Show("Next");
  Run(1.0f);
  toast->ShowNow("Back on the road");
  EXPECT_EQ(toast->current(), "Back on the road");
  EXPECT_TRUE(engine.log().Contains("Toast: Back on the road"));
  EXPECT_FLOAT_EQ(toast->alpha(), 1.0f);
  Run(1.5f);
  EXPECT_EQ(toast->current(), "Back on the road") << "it gets its own 2 s";
  EXPECT_EQ(Watch(), (std::vector<std::string>{"Back on the road", "Next"}));
}

TEST_F(ToastTest, RunsOnRealTimeSoAPausedGameStillSeesItGo) {
  engine.time().timeScale = 0.0f;
  toast->Show("Paused");
  Run(2.1f);
  EXPECT_FALSE(toast->showing());
}

TEST_F(ToastTest, SitsAboveTheBottomEdgeCentredAndAsWideAsItsLine) {
  toast->Show("OK");
  engine.Step(1.0 / 60.0);
  const UiRect small = PillRect();
  toast->Clear();
  EXPECT_FALSE(toast->pill->activeSelf());
  toast->Show("Look for people waving and stop beside them");
  engine.Step(1.0 / 60.0);
  const UiRect wide = PillRect();
  EXPECT_NEAR(wide.center().x, 960.0f, 1.0f);
  EXPECT_NEAR(wide.center().y, 1080.0f - 140.0f, 1.0f) << "window pixels, y down";
  EXPECT_GT(wide.width, small.width * 3.0f);
  EXPECT_LT(wide.width, 1920.0f);
}

TEST_F(ToastTest, TakesNoPresses) {
  toast->Show("Back on the road");
  engine.Step(1.0 / 60.0);
  EXPECT_FALSE(toast->group->blocksRaycasts);
  EXPECT_FALSE(toast->label->raycastTarget);
}

}  // namespace
}  // namespace ks::toast
