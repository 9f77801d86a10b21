#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "ui_fixture.h"

namespace ks::test {
namespace {

// The canvas is 1920×1080 units in a 1920×1080 window: a unit is a pixel.
TEST(UiLazyLayout, HeadlessFramesLayNothingOutUntilSomethingIsRead) {
  UiFixture f;
  GameObject& box = f.At("box", {0, 0}, {100, 100});
  const RectTransform& rt = *box.GetComponent<RectTransform>();
  const int before = f.ui().layoutCount();
  f.engine().RunFrames(30);
  EXPECT_EQ(f.ui().layoutCount(), before);

  EXPECT_EQ(rt.screenRect(), (UiRect{910, 490, 100, 100}));
  EXPECT_EQ(f.ui().layoutCount(), before + 1);
  // Nothing changed since: reads cost nothing.
  EXPECT_EQ(rt.canvasRect(), (UiRect{910, 490, 100, 100}));
  EXPECT_EQ(f.canvas().scaleFactor(), 1.0f);
  EXPECT_EQ(f.ui().layoutCount(), before + 1);
  // A frame goes by: the next read lays out again, once.
  f.engine().Step(1.0 / 60);
  EXPECT_EQ(rt.screenRect().x, 910.0f);
  EXPECT_EQ(rt.screenRect().y, 490.0f);
  EXPECT_EQ(f.ui().layoutCount(), before + 2);
}

TEST(UiLazyLayout, TheNextReadSeesASetterTheWindowAndTheFrameChanges) {
  UiFixture f;
  GameObject& box = f.At("box", {0, 0}, {100, 100});
  GameObject& child = f.At("child", {0, 0}, {20, 20}, &box);
  RectTransform& rt = *box.GetComponent<RectTransform>();
  const RectTransform& crt = *child.GetComponent<RectTransform>();
  EXPECT_EQ(crt.screenRect(), (UiRect{950, 530, 20, 20}));

  // A setter is seen at once, by the element and by what hangs below it.
  rt.SetPosition({100, 0});
  EXPECT_EQ(crt.screenRect(), (UiRect{1050, 530, 20, 20}));
  rt.SetSize({200, 100}).SetPivot({0, 0.5f});
  EXPECT_EQ(rt.screenRect(), (UiRect{1060, 490, 200, 100}));

  // A new window size too.
  f.ui().SetWindowSize(960, 540);
  EXPECT_EQ(f.canvas().scaleFactor(), 0.5f);
  EXPECT_EQ(rt.screenRect(), (UiRect{530, 245, 100, 50}));

  // A field written directly is seen once the frame has gone by.
  rt.anchoredPosition = {0, 0};
  f.engine().Step(1.0 / 60);
  EXPECT_EQ(rt.screenRect(), (UiRect{480, 245, 100, 50}));
}

TEST(UiLazyLayout, GroupsAndHidingReachWhatIsInteractableAfterTheFrame) {
  UiFixture f;
  GameObject& panel = f.At("panel", {0, 0}, {400, 400});
  auto& group = panel.AddComponent<CanvasGroup>();
  GameObject& o = f.At("ok", {0, 0}, {100, 50}, &panel);
  o.AddComponent<Image>();
  Button& ok = o.AddComponent<Button>();
  int clicks = 0;
  ok.onClick.AddListener([&] { ++clicks; });
  f.engine().Step(1.0 / 60);
  EXPECT_TRUE(ok.IsInteractable());

  group.interactable = false;
  f.engine().Step(1.0 / 60);
  EXPECT_FALSE(ok.IsInteractable());
  ok.Press();
  EXPECT_EQ(clicks, 0);
  group.interactable = true;
  f.engine().Step(1.0 / 60);
  ok.Press();
  EXPECT_EQ(clicks, 1);

  // Hidden, it is not interactable at once; shown again, a click lands on a fresh layout.
  panel.SetActive(false);
  EXPECT_FALSE(ok.IsInteractable());
  panel.SetActive(true);
  f.Click(o);
  EXPECT_EQ(clicks, 2);
}

}  // namespace
}  // namespace ks::test
