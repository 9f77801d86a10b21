// An object's local z rotation turns what the canvas draws for it (gauge needles, the steering
// wheel), about its pivot, and carries its children along.
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/transform.h"
#include "engine/ui/image.h"
#include "ui_fixture.h"

namespace ks {
namespace {

using test::Box;
using test::UiFixture;

struct TurnRig {
  // 1920×1080 window at 1:1, so canvas units are window pixels (y flipped).
  UiFixture f{1920, 1080};

  std::vector<Vec2> Corners(GameObject& o) {
    std::vector<const UiDrawList*> out;
    f.ui().CollectUiDrawLists(1920, 1080, out);
    const UiDrawList& list = *out.at(0);
    // Each test draws plain quads only; find the one whose colour marks the object.
    const Vec4 mark = o.GetComponent<Image>()->color;
    std::vector<Vec2> corners;
    for (const UiVertex& v : list.vertices)
      if (v.color == mark) corners.push_back(v.position);
    return corners;
  }
};

void ExpectNear(Vec2 got, Vec2 want) {
  EXPECT_NEAR(got.x, want.x, 0.01f);
  EXPECT_NEAR(got.y, want.y, 0.01f);
}

TEST(UiRotation, UnturnedObjectDrawsItsRectangle) {
  TurnRig r;
  GameObject& o = r.f.At("bar", {0, 0}, {200, 40});
  o.AddComponent<Image>().color = {1, 0, 0, 1};
  const auto c = r.Corners(o);
  ASSERT_EQ(c.size(), 4u);
  ExpectNear(c[0], {860, 520});
  ExpectNear(c[2], {1060, 560});
}

TEST(UiRotation, TurnsCounterClockwiseAboutThePivot) {
  struct Case {
    Vec2 pivot;
    float degrees;
    Vec2 firstCorner, thirdCorner;  // the rectangle's top-left and bottom-right corners, turned
  };
  // A 200×40 bar anchored at the middle of the window (960, 540 in window pixels).
  const Case cases[] = {
      // About its centre by +90: the bar stands up; its top-left corner goes to the bottom left.
      {{0.5f, 0.5f}, 90.0f, {940, 640}, {980, 440}},
      // About its left end by -90 (clockwise, a needle turning right): it hangs down the screen.
      {{0.0f, 0.5f}, -90.0f, {980, 540}, {940, 740}},
      // A half turn about the centre swaps the corners.
      {{0.5f, 0.5f}, 180.0f, {1060, 560}, {860, 520}},
  };
  for (const Case& k : cases) {
    TurnRig r;
    GameObject& o = r.f.Element("needle", {{0.5f, 0.5f}, {0.5f, 0.5f}, k.pivot, {0, 0}, {200, 40}});
    o.AddComponent<Image>().color = {0, 1, 0, 1};
    o.transform().SetLocalEulerAngles({0, 0, k.degrees});
    const auto c = r.Corners(o);
    ASSERT_EQ(c.size(), 4u);
    SCOPED_TRACE(k.degrees);
    ExpectNear(c[0], k.firstCorner);
    ExpectNear(c[2], k.thirdCorner);
  }
}

TEST(UiRotation, ChildrenTurnWithTheirParentAndKeepTheirLayoutRectangle) {
  TurnRig r;
  GameObject& dial = r.f.At("dial", {0, 0}, {400, 400});
  dial.transform().SetLocalEulerAngles({0, 0, -90});
  // A tip 150 units right of the dial's centre ends up 150 pixels below it.
  GameObject& tip = r.f.At("tip", {150, 0}, {20, 20}, &dial);
  tip.AddComponent<Image>().color = {0, 0, 1, 1};
  const auto c = r.Corners(tip);
  ASSERT_EQ(c.size(), 4u);
  const Vec2 centre = (c[0] + c[2]) * 0.5f;
  ExpectNear(centre, {960, 690});
  // Layout (and so pointer hits) still see the unturned rectangle.
  EXPECT_NEAR(tip.GetComponent<RectTransform>()->screenRect().center().x, 1110.0f, 0.01f);
}

TEST(UiRotation, OnlyTheTurnInTheCanvasPlaneCounts) {
  TurnRig r;
  GameObject& o = r.f.At("tilted", {0, 0}, {200, 40});
  o.AddComponent<Image>().color = {1, 1, 0, 1};
  // Tipped about x (as a 3D pose might leave it) and turned 90 about z.
  o.transform().SetLocalEulerAngles({30, 0, 90});
  const auto c = r.Corners(o);
  ASSERT_EQ(c.size(), 4u);
  ExpectNear(c[0], {940, 640});
}

}  // namespace
}  // namespace ks
