/*
 * Checks two switches that show and hide scene objects during a drive, one reacting to a tagged
 * volume entering a trigger zone, the other to how far the camera is from a building. Each fixture
 * builds a small scene, and its tests move objects, step the engine by fixed frames and then read
 * activeSelf. A move counts only once frames have run, so the checks come after a Frames call.
 */
#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"
#include "game/drive/active_object.h"
#include "game/drive/active_path_object.h"
#include "game/drive/game_play_script.h"

namespace ks {
namespace {

void Frames(Engine& engine, int n) {
  for (int i = 0; i < n; ++i) engine.Step(Time::kFixedDeltaTime);
}

class ActivePathObjectTest : public ::testing::Test {
 protected:
  ActivePathObjectTest() {
    InstallPhysics(engine);
    // Collider shapes are read when they wake, so they are set inside a construction scope.
    Engine::ConstructionScope scope(engine);
    GameObject& zone = engine.CreateObject("FinalPositionPath");
    auto& volume = zone.AddComponent<BoxCollider>();
    volume.isTrigger = true;
    // The zone reaches 5 units from its centre along x and z, so a volume at (1, 0, 1) is inside
    // and one at z = 50 is far out.
    volume.size = Vec3(10.0f, 4.0f, 10.0f);
    path = &engine.CreateObject("Path", &zone);
    // Hidden from the start, so the path can only be seen active if the switch turned it on.
    path->SetActive(false);
    zone.AddComponent<ActivePathObject>().Path = path;
  }
  // A kinematic volume, far away to begin with.
  GameObject& Volume(const char* tag) {
    Engine::ConstructionScope scope(engine);
    GameObject& v = engine.CreateObject(tag);
    v.tag = tag;
    v.transform().SetPosition({0.0f, 0.0f, 50.0f});
    v.AddComponent<BoxCollider>().isTrigger = true;
    // Kinematic, so forces do not move the volume and it stays where the test puts it.
    v.AddComponent<Rigidbody>().SetKinematic(true);
    return v;
  }

  Engine engine;
  GameObject* path = nullptr;
};

TEST_F(ActivePathObjectTest, ThePathShowsWhileThePickControllerIsInside) {
  GameObject& pick = Volume("PickController");
  Frames(engine, 2);
  EXPECT_FALSE(path->activeSelf());
  pick.transform().SetPosition({1.0f, 0.0f, 1.0f});
  Frames(engine, 2);
  EXPECT_TRUE(path->activeSelf());
  pick.transform().SetPosition({0.0f, 0.0f, 50.0f});
  Frames(engine, 2);
  EXPECT_FALSE(path->activeSelf());
}

TEST_F(ActivePathObjectTest, OtherVolumesDoNotSwitchIt) {
  GameObject& other = Volume("Player");
  Frames(engine, 1);
  other.transform().SetPosition({1.0f, 0.0f, 1.0f});
  Frames(engine, 2);
  EXPECT_FALSE(path->activeSelf());

  GameObject& pick = Volume("PickController");
  pick.transform().SetPosition({-1.0f, 0.0f, 1.0f});
  Frames(engine, 2);
  ASSERT_TRUE(path->activeSelf());
  // Both volumes are inside at this point, so this exit must not be taken for the pick
  // controller's.
  other.transform().SetPosition({0.0f, 0.0f, 50.0f});  // leaving alone hides nothing
  Frames(engine, 2);
  EXPECT_TRUE(path->activeSelf());
}

class ActiveObjectTest : public ::testing::Test {
 protected:
  ActiveObjectTest() {
    // The static points at a member of this fixture, so it must not be used once the fixture is
    // gone.
    GamePlayScript::_instance = &drive;
    drive.Distance = 120;
    drive.Cam = &engine.CreateObject("Camera");
    Engine::ConstructionScope scope(engine);
    GameObject& root = engine.CreateObject("Building");
    first = &engine.CreateObject("Simple", &root);
    detail = &engine.CreateObject("Detail", &root);
    switcher = &root.AddComponent<ActiveObject>();
  }
  ~ActiveObjectTest() override { ResetRunStatics(); }

  Engine engine;
  GamePlayScript drive;  // only Cam and Distance are read
  GameObject *first = nullptr, *detail = nullptr;
  ActiveObject* switcher = nullptr;
};

TEST_F(ActiveObjectTest, TheSecondChildShowsOnlyWithinTheDistanceOfTheCamera) {
  // The fixture never assigns child; the component picked Detail, the second child, by itself.
  EXPECT_EQ(switcher->child.get(), detail);
  struct Case {
    float distance;
    bool shown;
  };
  // The limit itself counts as too far: with Distance 120, 119.5 shows the detail and 120 hides
  // it. The last case, 50 after 300, checks that a hidden detail comes back.
  for (const Case c :
       {Case{10.0f, true}, Case{119.5f, true}, Case{120.0f, false}, Case{300.0f, false}, Case{50.0f, true}}) {
    drive.Cam->transform().SetPosition({0.0f, 0.0f, c.distance});
    Frames(engine, 1);
    EXPECT_EQ(detail->activeSelf(), c.shown) << "at " << c.distance;
    EXPECT_TRUE(first->activeSelf());
  }
}

TEST_F(ActiveObjectTest, WithoutTheCameraNothingChanges) {
  drive.Cam = nullptr;
  // Hidden by hand first, so treating a missing camera as a near one would show it again and fail
  // the test.
  detail->SetActive(false);
  Frames(engine, 2);
  EXPECT_FALSE(detail->activeSelf());
}

}  // namespace
}  // namespace ks
