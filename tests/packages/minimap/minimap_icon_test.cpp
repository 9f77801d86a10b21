/*
 * Checks the marks on the small map and the tracker that creates them. A MinimapIcon places itself
 * over the object it follows on each step, hides its children while that object is inactive and is
 * destroyed after it. Pinned pulls far positions back to the rim of the round view. A
 * MinimapTracker asks its source for the current set at intervals and keeps one icon for each
 * object in it, so joining or leaving the set shows up at the next refresh.
 */
#include "packages/minimap/minimap_icon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "packages/minimap/minimap_camera.h"
#include "packages/minimap/minimap_tracker.h"

namespace ks::minimap {
namespace {

constexpr int kIconLayer = 13;

class MinimapIconTest : public ::testing::Test {
 protected:
  // Two children, so the tests can tell whether hiding and layering reach beyond the first one.
  Template Dot() {
    return {"Dot", [](GameObject& root) {
              root.engine().CreateObject("Look", &root);
              root.engine().CreateObject("Label", &root);
            }};
  }
  GameObject& Person(Vec3 at) {
    GameObject& p = engine.CreateObject("Person");
    p.transform().SetPosition(at);
    return p;
  }
  // Runs whole frames and drops any fraction: 0.3 s gives 18 steps.
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) engine.Step(1.0 / 60.0);
  }
  Engine engine;
};

TEST_F(MinimapIconTest, StandsOverWhatItFollowsAtItsHeightAndTurnsOnlyWhenAsked) {
  GameObject& taxi = Person({12.0f, 0.4f, -7.0f});
  taxi.transform().SetRotation(Euler(0.0f, 70.0f, 0.0f));
  GameObject& icon = engine.Instantiate(Dot());
  auto& mark = icon.AddComponent<MinimapIcon>();
  mark.follow = &taxi;
  mark.lift = 5.0f;
  engine.Step(1.0 / 60.0);
  // The icon's y is the lift of 5 and not 0.4 + 5, while x and z are taken from the taxi.
  EXPECT_EQ(icon.transform().position(), Vec3(12.0f, 5.0f, -7.0f));
  EXPECT_NEAR(icon.transform().eulerAngles().y, 0.0f, 1e-3f);
  mark.turnWithFollow = true;
  taxi.transform().SetPosition({-3.0f, 0.4f, 40.0f});
  engine.Step(1.0 / 60.0);
  EXPECT_EQ(icon.transform().position(), Vec3(-3.0f, 5.0f, 40.0f));
  EXPECT_NEAR(icon.transform().eulerAngles().y, 70.0f, 1e-2f);
}

TEST_F(MinimapIconTest, HidesItsLookWhileTheFollowedObjectIsHiddenAndGoesWithIt) {
  GameObject& person = Person({1.0f, 0.0f, 1.0f});
  GameObject& icon = engine.Instantiate(Dot());
  icon.AddComponent<MinimapIcon>().follow = &person;
  // Counts the active children directly under the icon. The root is left out because it has to
  // stay active for its component to go on updating.
  const auto looks = [&icon] {
    int shown = 0;
    for (int i = 0; i < icon.transform().childCount(); ++i)
      shown += icon.transform().GetChild(i).gameObject().activeSelf();
    return shown;
  };
  engine.Step(1.0 / 60.0);
  EXPECT_EQ(looks(), 2);
  person.SetActive(false);
  engine.Step(1.0 / 60.0);
  EXPECT_EQ(looks(), 0);
  EXPECT_TRUE(icon.activeSelf());  // still running, to come back
  person.SetActive(true);
  engine.Step(1.0 / 60.0);
  EXPECT_EQ(looks(), 2);
  // A Ref becomes empty when its object is destroyed, so it can be tested afterwards where the
  // plain reference may not be used.
  Ref<GameObject> kept = &icon;
  engine.Destroy(person);
  // One step removes the person and a second gives the icon time to notice and go as well.
  engine.Step(1.0 / 60.0);
  engine.Step(1.0 / 60.0);
  EXPECT_FALSE(kept);
}

TEST_F(MinimapIconTest, PinnedIconsWaitOnTheRimOfTheRoundView) {
  GameObject& camObject = engine.CreateObject("Minimap Camera");
  camObject.transform().SetPosition({100.0f, 40.0f, 100.0f});
  auto& map = camObject.AddComponent<MinimapCamera>();
  map.viewSize = 50.0f;
  struct Case {
    Vec3 at, expected;
  };
  // Radius 45: 50 less a tenth.
  for (const Case c : {Case{{110.0f, 0.0f, 120.0f}, {110.0f, 0.0f, 120.0f}},  // inside: unchanged
                       Case{{100.0f, 0.0f, 300.0f}, {100.0f, 0.0f, 145.0f}},  // far north
                       Case{{-100.0f, 2.0f, 100.0f}, {55.0f, 2.0f, 100.0f}},  // far west, height kept
                       Case{{200.0f, 0.0f, 200.0f}, {131.8198f, 0.0f, 131.8198f}}}) {
    // Distance is measured on the ground from the camera at (100, 100), so its height of 40 plays
    // no part. The last case is 100 off on both axes, about 141 in all, and is shortened to 45 in
    // the same direction: 45 / √2 = 31.8198 on each axis.
    const Vec3 p = Pinned(map, c.at, 0.1f);
    EXPECT_NEAR(p.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(p.y, c.expected.y, 1e-3f);
    EXPECT_NEAR(p.z, c.expected.z, 1e-3f);
  }
}

TEST_F(MinimapIconTest, TheTrackerKeepsOneIconPerObjectOfItsSet) {
  std::vector<GameObject*> waiting = {&Person({0, 0, 0}), &Person({10, 0, 0}), &Person({20, 0, 0})};
  GameObject& holder = engine.CreateObject("Icons");
  auto& tracker = holder.AddComponent<MinimapTracker>();
  tracker.icon = Dot();
  tracker.layer = kIconLayer;
  tracker.lift = 3.0f;
  tracker.refreshEvery = 0.25f;
  std::vector<GameObject*> made;
  // Captures waiting by reference, so reassigning the vector later changes what the tracker sees
  // at its next refresh.
  tracker.source = [&waiting](std::vector<GameObject*>& out) { out = waiting; };
  tracker.onIconMade = [&made](GameObject& icon, GameObject&) { made.push_back(&icon); };
  // Lists the followed objects in entry order and passes over entries whose icon is already gone.
  const auto followed = [&tracker] {
    std::vector<GameObject*> out;
    for (const auto& e : tracker.entries())
      if (e.icon) out.push_back(e.followed.get());
    return out;
  };

  // The first look happens on the first frame, without waiting for the 0.25 s interval.
  engine.Step(1.0 / 60.0);
  ASSERT_EQ(followed(), waiting);
  ASSERT_EQ(made.size(), 3u);
  for (const auto& e : tracker.entries()) {
    EXPECT_EQ(e.icon->layer, kIconLayer);
    EXPECT_EQ(e.icon->transform().GetChild(1).gameObject().layer, kIconLayer) << "every child goes on the layer";
    EXPECT_EQ(e.icon->transform().position(), e.followed->transform().position() + Vec3(0.0f, 3.0f, 0.0f));
  }

  // One boards (leaves the set), one is destroyed, a newcomer arrives: seen at the next look.
  Ref<GameObject> boardedIcon = tracker.entries()[0].icon;
  GameObject* boarded = waiting[0];
  GameObject* gone = waiting[2];
  GameObject& newcomer = Person({0, 0, 50});
  // The set is replaced before the object is destroyed, so the source never hands the tracker a
  // pointer to a dead object.
  waiting = {waiting[1], &newcomer};
  engine.Destroy(*gone);
  engine.Step(1.0 / 60.0);
  engine.Step(1.0 / 60.0);
  // The destroyed one's icon goes with it at once; the rest waits for the next look.
  EXPECT_EQ(followed(), (std::vector<GameObject*>{boarded, waiting[0]}));
  // Together with the steps above this passes the 0.25 s interval, so at least one refresh has
  // happened.
  Run(0.3f);
  EXPECT_EQ(followed(), (std::vector<GameObject*>{waiting[0], &newcomer}));
  EXPECT_FALSE(boardedIcon);
  // Three icons at the start plus one for the newcomer; rebuilding the icon of the person who
  // stayed would make it five.
  EXPECT_EQ(made.size(), 4u) << "a known object keeps its icon";
}

TEST_F(MinimapIconTest, TheTrackerSkipsEmptyEntriesAndWorksWithoutASource) {
  GameObject& holder = engine.CreateObject("Icons");
  auto& tracker = holder.AddComponent<MinimapTracker>();
  tracker.icon = Dot();
  // With no source set the refresh has nothing to ask and must leave the entries empty.
  engine.Step(1.0 / 60.0);
  EXPECT_TRUE(tracker.entries().empty());
  tracker.source = [](std::vector<GameObject*>& out) { out.push_back(nullptr); };
  // Called directly, so the null entry is tried at once and not after the next interval.
  tracker.Refresh();
  EXPECT_TRUE(tracker.entries().empty());
}

}  // namespace
}  // namespace ks::minimap
