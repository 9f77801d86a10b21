#include <gtest/gtest.h>

#include <functional>

#include "engine/scene/engine.h"
#include "engine/scene/recorder.h"

namespace ks {
namespace {

using test::Journal;
using test::Recorder;

// A parent "p" with one child "c", each carrying a Recorder.
struct Pair {
  GameObject* parent;
  GameObject* child;
  Recorder* parentRec;
  Recorder* childRec;
};

Pair MakePair(Engine& e, Journal& j) {
  // Holds back Awake and OnEnable until the function returns, so that both objects and their
  // recorders exist before the first hook runs.
  Engine::ConstructionScope scope(e);
  GameObject& p = e.CreateObject("p");
  GameObject& c = e.CreateObject("c", &p);
  Recorder& pr = p.AddComponent<Recorder>(j, "p");
  Recorder& cr = c.AddComponent<Recorder>(j, "c");
  return {&p, &c, &pr, &cr};
}

struct LifecycleCase {
  const char* what;
  std::function<void(Engine&, Pair&)> act;
  Journal expected;
  // GoogleTest finds this by argument-dependent lookup and prints the case's description instead
  // of its raw bytes.
  friend void PrintTo(const LifecycleCase& c, std::ostream* os) { *os << c.what; }
};

class LifecycleOrder : public ::testing::TestWithParam<LifecycleCase> {};

TEST_P(LifecycleOrder, HooksComeInOrder) {
  Journal j;  // outlives the engine, which still reports into it while shutting down
  Engine e;
  Pair pair = MakePair(e, j);
  e.Step(1.0 / 60);  // everything wakes and starts
  // Drops Awake, OnEnable and Start, so that expected holds only what the action itself causes.
  j.clear();
  GetParam().act(e, pair);
  EXPECT_EQ(j, GetParam().expected) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, LifecycleOrder,
    ::testing::Values(
        LifecycleCase{
            "hide parent", [](Engine&, Pair& p) { p.parent->SetActive(false); }, {"p.OnDisable", "c.OnDisable"}},
        LifecycleCase{"hide then show",
                      [](Engine&, Pair& p) {
                        p.parent->SetActive(false);
                        p.parent->SetActive(true);
                      },
                      {"p.OnDisable", "c.OnDisable", "p.OnEnable", "c.OnEnable"}},
        LifecycleCase{"hide child only", [](Engine&, Pair& p) { p.child->SetActive(false); }, {"c.OnDisable"}},
        LifecycleCase{"hiding a child under a hidden parent changes nothing",
                      [](Engine&, Pair& p) {
                        p.parent->SetActive(false);
                        p.child->SetActive(false);
                        p.parent->SetActive(true);
                      },
                      {"p.OnDisable", "c.OnDisable", "p.OnEnable"}},
        LifecycleCase{"disable component", [](Engine&, Pair& p) { p.childRec->SetEnabled(false); }, {"c.OnDisable"}},
        LifecycleCase{
            "destroy is deferred to the end of the frame",
            [](Engine& e, Pair& p) {
              e.Destroy(*p.parent);
              p.parentRec->recordFrames = true;
              e.Step(1.0 / 60);
            },
            {"p.FixedUpdate", "p.Update", "p.LateUpdate", "p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}},
        LifecycleCase{"destroying a hidden object skips OnDisable",
                      [](Engine& e, Pair& p) {
                        p.parent->SetActive(false);
                        e.Destroy(*p.parent);
                        e.Step(1.0 / 60);
                      },
                      {"p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}},
        LifecycleCase{"quit tears everything down",
                      [](Engine& e, Pair&) { e.Shutdown(); },
                      {"p.OnApplicationQuit", "c.OnApplicationQuit", "p.OnDisable", "c.OnDisable", "p.OnDestroy",
                       "c.OnDestroy"}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(Lifecycle, CreateWakesWholeTreeBeforeStartAndFirstUpdate) {
  Journal j;  // outlives the engine, which still reports into it while shutting down
  Engine e;
  Pair p = MakePair(e, j);
  EXPECT_EQ(j, (Journal{"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable"}));
  p.parentRec->recordFrames = true;
  e.Step(1.0 / 60);
  EXPECT_EQ(
      j, (Journal{"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable", "p.Start", "c.Start", "p.Update", "p.LateUpdate"}));
}

TEST(Lifecycle, HiddenObjectWakesOnlyWhenFirstShown) {
  Journal j;  // outlives the engine, which still reports into it while shutting down
  Engine e;
  GameObject& o = e.CreateObject("o");
  o.SetActive(false);
  Recorder& r = o.AddComponent<Recorder>(j, "o");
  e.Step(1.0 / 60);
  EXPECT_TRUE(j.empty());
  EXPECT_EQ(r.updates, 0);
  o.SetActive(true);
  e.Step(1.0 / 60);
  EXPECT_EQ(j, (Journal{"o.Awake", "o.OnEnable", "o.Start"}));
  EXPECT_EQ(r.updates, 1);
}

TEST(Lifecycle, HiddenObjectShownWhileSomethingIsBuiltWakesWithIt) {
  Journal j;
  Engine e;
  GameObject& o = e.CreateObject("o");
  o.SetActive(false);
  o.AddComponent<Recorder>(j, "o");
  {
    // Holds both wakes until the block ends. They then run in the order they came up, new before
    // o, although o is the older object.
    Engine::ConstructionScope scope(e);
    e.CreateObject("new").AddComponent<Recorder>(j, "new");
    o.SetActive(true);  // e.g. a scene being built shows an object of another scene
  }
  EXPECT_EQ(j, (Journal{"new.Awake", "new.OnEnable", "o.Awake", "o.OnEnable"}));
}

TEST(Lifecycle, DisabledComponentWakesButStartsOnlyWhenEnabled) {
  Journal j;  // outlives the engine, which still reports into it while shutting down
  Engine e;
  GameObject& o = e.CreateObject("o");
  Recorder* r;
  {
    // The scope lets SetEnabled(false) come before waking, so Awake runs but OnEnable does not.
    Engine::ConstructionScope scope(e);
    r = &o.AddComponent<Recorder>(j, "o");
    r->SetEnabled(false);
  }
  e.RunFrames(2);
  EXPECT_EQ(j, (Journal{"o.Awake"}));
  r->SetEnabled(true);
  e.Step(1.0 / 60);
  EXPECT_EQ(j, (Journal{"o.Awake", "o.OnEnable", "o.Start"}));
  // The two frames spent disabled did not count as updates.
  EXPECT_EQ(r->updates, 1);
}

TEST(Lifecycle, DelayedDestroyWaitsForGameTime) {
  Journal j;  // outlives the engine, which still reports into it while shutting down
  Engine e;
  GameObject& o = e.CreateObject("o");
  o.AddComponent<Recorder>(j, "o");
  Ref<GameObject> ref(&o);
  e.Destroy(o, 0.5f);
  e.RunFrames(29);  // 29/60 s < 0.5 s
  EXPECT_TRUE(ref);
  // 31/60 s is about 0.517 s, past the delay however the sum at frame 30 was rounded.
  e.RunFrames(2);
  EXPECT_FALSE(ref);
  EXPECT_EQ(j.back(), "o.OnDestroy");
}

TEST(Lifecycle, FixedStepsFollowScaledTime) {
  Journal j;  // outlives the engine, which still reports into it while shutting down
  Engine e;
  Recorder& r = e.CreateObject("o").AddComponent<Recorder>(j, "o");
  e.RunFrames(60);  // one second at 50 steps a second
  EXPECT_EQ(r.fixedUpdates, 50);
  e.time().timeScale = 0.0f;
  e.RunFrames(60);
  EXPECT_EQ(r.fixedUpdates, 50);
  EXPECT_EQ(r.updates, 120);  // frames go on while time stands still
  // A long hitch is capped: at most 8 catch-up steps.
  e.time().timeScale = 1.0f;
  // Five seconds would owe 250 fixed steps; the cap lets 8 run, so 50 becomes 58.
  e.Step(5.0);
  EXPECT_EQ(r.fixedUpdates, 58);
}

TEST(Lifecycle, RefAndFindForgetDestroyedObjects) {
  Engine e;
  GameObject& o = e.CreateObject("taxi");
  o.tag = "Player";
  // Declared after the engine, so it is gone before the engine is; this works because the recorder
  // is destroyed by the Step below while the journal still exists.
  Journal j;
  Ref<Recorder> rec(&o.AddComponent<Recorder>(j, "o"));
  EXPECT_EQ(e.FindWithTag("Player"), &o);
  EXPECT_EQ(e.FindObjectOfType<Recorder>(), rec.get());
  // Hiding takes the object out of both lookups; only the search told to include inactive objects
  // still finds the recorder.
  o.SetActive(false);
  EXPECT_EQ(e.FindWithTag("Player"), nullptr);
  EXPECT_EQ(e.FindObjectOfType<Recorder>(), nullptr);
  EXPECT_EQ(e.FindObjectOfType<Recorder>(true), rec.get());
  e.Destroy(o);
  e.Step(1.0 / 60);
  EXPECT_FALSE(rec);
  EXPECT_EQ(e.FindObjectOfType<Recorder>(true), nullptr);
}

TEST(Lifecycle, DestroyingOneComponentLeavesTheObject) {
  Journal j;  // outlives the engine, which still reports into it while shutting down
  Engine e;
  GameObject& o = e.CreateObject("o");
  Recorder& a = o.AddComponent<Recorder>(j, "a");
  o.AddComponent<Recorder>(j, "b");
  e.Step(1.0 / 60);
  j.clear();
  e.Destroy(a);
  e.Step(1.0 / 60);
  EXPECT_EQ(j, (Journal{"a.OnDisable", "a.OnDestroy"}));
  EXPECT_EQ(o.components().size(), 1u);
}

}  // namespace
}  // namespace ks
