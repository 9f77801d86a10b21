/*
 * Tests the component that switches a distant pedestrian off, on a bare root with one model child
 * instead of a full walker. The fixture registers a stand-alone object as the player, and the
 * tests move it, step the engine to just before and just after a check is due, and read the root's
 * active flag. The two-second period counts from when the culler starts or is enabled again, so
 * the tests work with engine times and not with frame counts.
 */
#include <gtest/gtest.h>

#include "engine/scene/engine.h"
#include "packages/pedestrians/destroy_game_object.h"
#include "packages/pedestrians/pedestrians.h"

namespace ks::test {
namespace {

// The culler alone, on a model under a root object (the way a passenger template nests it).
class DestroyGameObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world = &InstallPedestrians(engine);
    Engine::ConstructionScope scope(engine);
    root = &engine.CreateObject("passenger");
    GameObject& model = engine.CreateObject("model", root);
    culler = &model.AddComponent<DestroyGameObject>();
    taxi = &engine.CreateObject("taxi");
    world->player = taxi;
  }
  // Takes an absolute engine time, not a duration: it stops on the first frame at or past `t` and
  // does nothing if that time has already gone by.
  void RunUntil(double t) {
    while (engine.time().time < t) engine.Step(1.0 / 60.0);
  }
  Engine engine;
  Pedestrians* world = nullptr;
  GameObject* root = nullptr;
  GameObject* taxi = nullptr;
  DestroyGameObject* culler = nullptr;
};

TEST_F(DestroyGameObjectTest, SwitchesTheRootOffBeyondClearDistanceAtTheNextCheck) {
  struct Case {
    const char* what;
    float distance;
    bool standingStill;
    bool off;
  };
  // The limit is exclusive: 150 m stays on and 151 m goes off. At 400 m only the standingStill
  // flag keeps the root on.
  for (const Case& c : {Case{"near", 149.0f, false, false}, Case{"exactly at", 150.0f, false, false},
                        Case{"beyond", 151.0f, false, true}, Case{"far but standing still", 400.0f, true, false}}) {
    SCOPED_TRACE(c.what);
    TearDown();
    // Builds a fresh root, culler and taxi in the same engine and repoints the fixture's members
    // at them. The clock runs on, which is why the case measures from `start`.
    SetUp();
    culler->standingStill = c.standingStill;
    taxi->transform().SetPosition(Vec3(0.0f, 0.0f, c.distance));
    const double start = engine.time().time;
    RunUntil(start + 1.9);
    EXPECT_TRUE(root->activeSelf()) << "nothing happens before the first check";
    RunUntil(start + 2.1);
    EXPECT_EQ(!root->activeSelf(), c.off);
    EXPECT_TRUE(culler->gameObject().activeSelf()) << "the root goes off, not the model";
  }
}

TEST_F(DestroyGameObjectTest, ChecksEveryTwoSecondsOnlyWhileEnabled) {
  taxi->transform().SetPosition(Vec3(0.0f, 0.0f, 10.0f));
  RunUntil(5.0);
  taxi->transform().SetPosition(Vec3(0.0f, 0.0f, 300.0f));  // between checks at 4 and 6
  RunUntil(5.9);
  EXPECT_TRUE(root->activeSelf());
  RunUntil(6.1);
  EXPECT_FALSE(root->activeSelf());

  // The player is still 300 m away, so only the disabled culler keeps the root on until 12.0.
  root->SetActive(true);
  culler->SetEnabled(false);
  RunUntil(12.0);
  EXPECT_TRUE(root->activeSelf()) << "a disabled culler does nothing";
  culler->SetEnabled(true);  // the drive enables it on release: two seconds from then
  const double enabledAt = engine.time().time;
  RunUntil(enabledAt + 1.9);
  EXPECT_TRUE(root->activeSelf());
  RunUntil(enabledAt + 2.1);
  EXPECT_FALSE(root->activeSelf());
}

TEST_F(DestroyGameObjectTest, WithoutAPlayerNothingIsCulled) {
  world->player = nullptr;
  RunUntil(5.0);
  EXPECT_TRUE(root->activeSelf());
  taxi->transform().SetPosition(Vec3(0.0f, 0.0f, 500.0f));
  world->player = taxi;
  // The player is 500 m off but destroyed before the check at 6 s, so the checks up to 9.0 must
  // treat the leftover reference as no player.
  engine.Destroy(*taxi);
  RunUntil(9.0);
  EXPECT_TRUE(root->activeSelf()) << "a destroyed player is no player";
}

}  // namespace
}  // namespace ks::test
