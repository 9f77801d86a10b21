/*
 * Checks where UI elements land in the window and which canvas draws or receives the pointer.
 * Elements are built from anchors, pivot, position and size in canvas units with y up; the canvas
 * scale and a flip of y turn them into window pixels, and the tests compare those with hand-worked
 * rectangles. Later tests add a second canvas to check sorting, camera assignment and pointer
 * priority. A canvas made in an engine without a UI service is covered last.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/image.h"
#include "ui_fixture.h"

namespace ks {
namespace {

using test::Box;
using test::UiFixture;

// The tolerance of 0.02 pixels leaves room for expected values rounded to three decimals. The text
// in what names the table row that failed.
void ExpectRect(const UiRect& got, const UiRect& want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 0.02f) << what;
  EXPECT_NEAR(got.y, want.y, 0.02f) << what;
  EXPECT_NEAR(got.width, want.width, 0.02f) << what;
  EXPECT_NEAR(got.height, want.height, 0.02f) << what;
}

struct Window {
  int width, height;
};
// The order is tied to LayoutCase::expected: entry w there belongs to window w here.
constexpr Window kWindows[] = {{1920, 1080}, {1280, 720}, {1080, 1920}};

struct LayoutCase {
  const char* what;
  Box box;
  bool stretch = false;            // Stretch(box.position, box.size) instead of the box's own size
  bool insideCornerPanel = false;  // laid out inside the "corner panel" case's rectangle
  // Worked for the pivot at (0.25, 0.75) in 1920×1080: the anchor is at (480, 810) with y up, and
  // the offset of 10 puts the right bottom corner at (490, 820). The left edge is 490 - 50 = 440,
  // and the top is 1080 - 820 - 40 = 220.
  UiRect expected[3];              // window pixels for each of kWindows
};

// Hand-worked window rectangles. Match 0.5 scales 1280×720 by 2/3 and keeps 1920×1080 and the
// portrait 1080×1920 at 1 (the width and height ratios cancel out).
const LayoutCase kCases[] = {
    {"centred 200×100",
     {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}},
     false,
     false,
     {{860, 490, 200, 100}, {573.333f, 326.667f, 133.333f, 66.667f}, {440, 910, 200, 100}}},
    {"corner panel, top left, pivot top left",
     {{0, 1}, {0, 1}, {0, 1}, {20, -30}, {300, 80}},
     false,
     false,
     {{20, 30, 300, 80}, {13.333f, 20, 200, 53.333f}, {20, 30, 300, 80}}},
    {"bottom right, pivot bottom right",
     {{1, 0}, {1, 0}, {1, 0}, {-40, 40}, {100, 100}},
     false,
     false,
     {{1780, 940, 100, 100}, {1186.667f, 626.667f, 66.667f, 66.667f}, {940, 1780, 100, 100}}},
    {"stretched with insets",
     {{}, {}, {}, {10, 20}, {-30, -40}},
     true,
     false,
     {{10, 40, 1880, 1020}, {6.667f, 26.667f, 1253.333f, 680}, {10, 40, 1040, 1860}}},
    {"top bar, stretched across",
     {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 120}},
     false,
     false,
     {{0, 0, 1920, 120}, {0, 0, 1280, 80}, {0, 0, 1080, 120}}},
    {"pivot right-bottom at anchor (0.25, 0.75)",
     {{0.25f, 0.75f}, {0.25f, 0.75f}, {1, 0}, {10, 10}, {50, 40}},
     false,
     false,
     {{440, 220, 50, 40}, {293.333f, 146.667f, 33.333f, 26.667f}, {230, 430, 50, 40}}},
    {"child stretched inside the corner panel",
     {{}, {}, {}, {5, 5}, {-5, -5}},
     true,
     true,
     {{25, 35, 290, 70}, {16.667f, 23.333f, 193.333f, 46.667f}, {25, 35, 290, 70}}},
    {"child at the corner panel's right edge",
     {{1, 0.5f}, {1, 0.5f}, {0, 0.5f}, {10, 0}, {40, 40}},
     false,
     true,
     {{330, 50, 40, 40}, {220, 33.333f, 26.667f, 26.667f}, {330, 50, 40, 40}}},
};

TEST(UiRectTransform, AnchorAndPivotTableAtThreeWindowSizes) {
  for (int w = 0; w < 3; ++w) {
    UiFixture f(kWindows[w].width, kWindows[w].height);
    // The parent for the inside cases is taken by position, so the corner panel has to stay the
    // second row of kCases. The loop below also creates that row as an element of its own.
    GameObject& panel = f.Element("corner panel", kCases[1].box);
    std::vector<GameObject*> objects;
    for (const auto& c : kCases) {
      // A null parent is passed for rows that are laid out directly against the canvas.
      GameObject& o = f.Element(c.what, c.box, c.insideCornerPanel ? &panel : nullptr);
      if (c.stretch) o.GetComponent<RectTransform>()->Stretch(c.box.position, c.box.size);
      objects.push_back(&o);
    }
    // One layout after all elements exist; the objects were pushed in table order, so index i
    // matches row i.
    f.ui().LayoutNow();
    for (size_t i = 0; i < objects.size(); ++i)
      ExpectRect(objects[i]->GetComponent<RectTransform>()->screenRect(), kCases[i].expected[w],
                 std::string(kCases[i].what) + " at " + std::to_string(kWindows[w].width) + "x" +
                     std::to_string(kWindows[w].height));
  }
}

TEST(UiRectTransform, LocalRectIsRelativeToThePivot) {
  UiFixture f;
  GameObject& o = f.Element("o", {{0, 0}, {0, 0}, {0.25f, 1.0f}, {100, 100}, {40, 20}});
  f.ui().LayoutNow();
  const RectTransform& rt = *o.GetComponent<RectTransform>();
  // The origin is the pivot, a quarter of the width from the left and at the very top: x = -0.25 ×
  // 40 = -10 and y = -1 × 20 = -20.
  EXPECT_EQ(rt.rect(), (UiRect{-10, -20, 40, 20}));
  // The same rectangle moved by the pivot's place (100, 100).
  EXPECT_EQ(rt.canvasRect(), (UiRect{90, 80, 40, 20}));  // canvas space is y up
}

struct ScaleCase {
  CanvasScaler::Mode mode;
  float match;
  int width, height;
  float expected;
};

// Against 1920×1080, a 1080×1920 window has a width ratio of 0.5625 and a height ratio of 1.7778.
// Match 0 takes the first, match 1 the second, and 0.5 the square root of their product, which is
// 1.
TEST(UiCanvasScaler, ScaleFactorFollowsTheMatchSetting) {
  const ScaleCase cases[] = {
      {CanvasScaler::Mode::ScaleWithScreenSize, 0.0f, 1080, 1920, 0.5625f},  // width ratio
      {CanvasScaler::Mode::ScaleWithScreenSize, 1.0f, 1080, 1920, 1.7778f},  // height ratio
      {CanvasScaler::Mode::ScaleWithScreenSize, 0.5f, 1080, 1920, 1.0f},     // geometric mean
      {CanvasScaler::Mode::ScaleWithScreenSize, 0.0f, 3840, 2160, 2.0f},
      {CanvasScaler::Mode::ScaleWithScreenSize, 1.0f, 2560, 1080, 1.0f},  // ultra-wide, by height
      {CanvasScaler::Mode::ConstantPixelSize, 0.0f, 1280, 720, 1.5f},
  };
  for (const auto& c : cases) {
    UiFixture f(c.width, c.height, c.match);
    f.scaler().uiScaleMode = c.mode;
    // Set for every row, though only ConstantPixelSize is expected to use it; the other rows must
    // come out unaffected by the 1.5.
    f.scaler().scaleFactor = 1.5f;
    f.ui().LayoutNow();
    EXPECT_NEAR(f.canvas().scaleFactor(), c.expected, 1e-3f) << c.width << "x" << c.height << " match " << c.match;
  }
}

// The result has to depend on the window size alone, with nothing left over from the layout in
// between. The first and last rectangles are compared with == and not through the tolerance of
// ExpectRect, and b is nested in a so that both levels take part.
TEST(UiRectTransform, SameWindowSameLayout) {
  UiFixture f(1280, 720);
  GameObject& a = f.Element("a", {{0.1f, 0.2f}, {0.6f, 0.9f}, {0.3f, 0.7f}, {13, -7}, {-21, 5}});
  GameObject& b = f.Element("b", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {1, 2}, {-50, -60}}, &a);
  const UiRect first = f.ScreenRect(b);
  f.ui().SetWindowSize(1920, 1080);
  const UiRect other = f.ScreenRect(b);
  f.ui().SetWindowSize(1280, 720);
  EXPECT_EQ(f.ScreenRect(b), first);
  // Guards the check above: if resizing had no effect, the equality would prove nothing.
  EXPECT_NE(other, first);
}

TEST(UiSafeArea, ChildrenOfASafeAreaKeepClearOfTheNotch) {
  UiFixture f(1920, 1080);
  GameObject& safe = f.Element("safe", {});
  safe.AddComponent<SafeArea>();
  GameObject& topLeft = f.Element("top left", {{0, 1}, {0, 1}, {0, 1}, {0, 0}, {100, 50}}, &safe);
  // A notch of 80 pixels on the left and a 40 pixel bar at the top.
  f.ui().SetSafeArea({80, 40, 1840, 1040});
  // The area is given in window pixels with y down, and the canvas scale is 1 here, so the
  // element's rectangle equals it exactly.
  ExpectRect(f.ScreenRect(safe), {80, 40, 1840, 1040}, "safe area");
  // The child's top left anchor now refers to the safe area's corner, not the window's.
  ExpectRect(f.ScreenRect(topLeft), {80, 40, 100, 50}, "top left inside it");
  f.ui().ClearSafeArea();
  ExpectRect(f.ScreenRect(topLeft), {0, 0, 100, 50}, "whole window again");
}

// ---- canvases ----

struct TwoCanvases {
  // The later members are initialised from f and from each other, so the fixture comes first, then
  // the root, then its canvas.
  UiFixture f;
  GameObject& cameraRoot = f.engine().CreateObject("camera canvas");
  Canvas& cameraCanvas = cameraRoot.AddComponent<Canvas>();
  // This panel and cameraPanel have the same size and centre, so a ray at (960, 540) meets both
  // and the canvas rules decide.
  GameObject& overlayPanel = f.At("overlay panel", {0, 0}, {400, 400});
  GameObject* cameraPanel = nullptr;
  // The camera canvas keeps this member's address, so the struct must stay where it was built.
  int camera = 0;  // its address stands for a camera component

  TwoCanvases() {
    cameraCanvas.SetRenderMode(CanvasRenderMode::Camera, &camera);
    cameraCanvas.sortingOrder = 5;
    overlayPanel.AddComponent<Image>();
    cameraPanel = &f.engine().CreateObject("camera panel", &cameraRoot);
    cameraPanel->AddComponent<RectTransform>().SetSize({400, 400});
    cameraPanel->AddComponent<Image>();
  }
  std::vector<const UiDrawList*> Collect() {
    std::vector<const UiDrawList*> out;
    f.ui().CollectUiDrawLists(1920, 1080, out);
    return out;
  }
};

TEST(UiCanvasModes, ListsComeInSortingOrderAndNameTheirCamera) {
  TwoCanvases t;
  auto lists = t.Collect();
  // Stops the test if a list is missing, because both are indexed below.
  ASSERT_EQ(lists.size(), 2u);
  EXPECT_EQ(lists[0]->sortingOrder, 0);
  EXPECT_EQ(lists[0]->camera, nullptr);
  EXPECT_EQ(lists[1]->sortingOrder, 5);
  EXPECT_EQ(lists[1]->camera, &t.camera);
  EXPECT_FALSE(lists[1]->indices.empty());

  // Switched at run time: the overlay canvas becomes a camera canvas and back.
  int other = 0;
  // The sorting orders are unchanged, so this canvas stays first in the list and only its camera
  // differs.
  t.f.canvas().SetRenderMode(CanvasRenderMode::Camera, &other);
  lists = t.Collect();
  EXPECT_EQ(lists[0]->camera, &other);
  t.f.canvas().SetRenderMode(CanvasRenderMode::ScreenOverlay);
  EXPECT_EQ(t.Collect()[0]->camera, nullptr);
  // Camera mode without a camera draws as an overlay.
  t.cameraCanvas.SetRenderMode(CanvasRenderMode::Camera, nullptr);
  EXPECT_EQ(t.Collect()[1]->camera, nullptr);
}

TEST(UiCanvasModes, OverlayTakesThePointerBeforeACameraCanvasWhateverTheOrder) {
  TwoCanvases t;
  // The overlay wins although its sorting order is 0 and the camera canvas has 5.
  EXPECT_EQ(t.f.ui().Raycast({960, 540}), &t.overlayPanel);
  t.f.canvas().SetRenderMode(CanvasRenderMode::Camera, &t.camera);  // now both are camera canvases
  EXPECT_EQ(t.f.ui().Raycast({960, 540}), t.cameraPanel);           // the higher sorting order wins
  // Hiding the root takes its panel out of the raycast as well as out of drawing, so the pointer
  // falls through to the lower canvas.
  t.cameraRoot.SetActive(false);
  EXPECT_EQ(t.f.ui().Raycast({960, 540}), &t.overlayPanel);
  std::vector<const UiDrawList*> out;
  t.f.ui().CollectUiDrawLists(1920, 1080, out);
  EXPECT_EQ(out.size(), 1u) << "a hidden canvas draws nothing";
}

TEST(UiCanvasModes, CanvasWithoutUiServiceIsLoggedNotDrawn) {
  // A bare Engine instead of a UiFixture, so that no UI service is present when the canvas is
  // added.
  Engine e;
  GameObject& o = e.CreateObject("menu");
  o.AddComponent<Canvas>();
  EXPECT_TRUE(e.log().Contains("Canvas on menu: no UI service is installed; it is not drawn"));
}

}  // namespace
}  // namespace ks
