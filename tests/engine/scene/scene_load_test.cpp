#include <gtest/gtest.h>

#include "engine/scene/engine.h"
#include "engine/scene/recorder.h"

namespace ks {
namespace {

using test::Journal;
using test::Recorder;

struct SceneFixture : ::testing::Test {
  // Declared before the engine and so destroyed after it, since recorders still write while the
  // engine shuts down.
  Journal j;
  Engine e;
  void SetUp() override {
    // Registration order gives the index, so Boot is the scene that LoadScene(0) opens.
    e.scenes().Register("Boot", [this](Scene&) {
      GameObject& service = e.CreateObject("service");
      service.AddComponent<Recorder>(j, "service");
      e.DontDestroyOnLoad(service);
    });
    e.scenes().Register("City", [this](Scene&) { e.CreateObject("city").AddComponent<Recorder>(j, "city"); });
    e.scenes().Register("_GamePlay", [this](Scene&) { e.CreateObject("drive").AddComponent<Recorder>(j, "drive"); });
  }
};

TEST_F(SceneFixture, ReplacingLoadKeepsSurvivorsAndAddedLoadStacks) {
  e.scenes().LoadScene(0);
  e.Step(1.0 / 60);
  e.scenes().LoadScene("City");
  e.Step(1.0 / 60);
  EXPECT_EQ(e.scenes().GetActiveScene()->name(), "City");
  e.scenes().LoadScene("_GamePlay", LoadSceneMode::Additive);
  e.Step(1.0 / 60);
  // City and _GamePlay; the persistent scene that holds the service is not counted.
  EXPECT_EQ(e.scenes().sceneCount(), 2);
  EXPECT_EQ(e.scenes().GetActiveScene()->name(), "City");  // added scenes don't take over
  j.clear();
  e.scenes().LoadScene("City");  // restart: both go, the survivor stays
  e.Step(1.0 / 60);
  // Both scenes are disabled before either is destroyed.
  EXPECT_EQ(j, (Journal{"city.OnDisable", "drive.OnDisable", "city.OnDestroy", "drive.OnDestroy", "city.Awake",
                        "city.OnEnable", "city.Start"}));
  EXPECT_NE(e.Find("service"), nullptr);
  EXPECT_EQ(e.scenes().sceneCount(), 1);
}

// A drive saves what it knows of the city's objects as it is disabled: on quitting and on a
// replacing load alike, the city scene loaded first must still be there at that moment.
TEST_F(SceneFixture, ClosingScenesDisablesEverythingBeforeDestroyingAnything) {
  struct Saver : Component {
    Engine* engine = nullptr;
    std::vector<bool>* sawCity = nullptr;
    void OnDisable() override { sawCity->push_back(engine->Find("city") != nullptr); }
  };
  std::vector<bool> sawCity;
  e.scenes().Register("SavingDrive", [&](Scene&) {
    Saver& saver = e.CreateObject("saver").AddComponent<Saver>();
    // Set after AddComponent has returned, which is early enough because only OnDisable reads
    // them.
    saver.engine = &e;
    saver.sawCity = &sawCity;
  });
  // Quitting comes last because no load follows Shutdown. It also destroys the saver while
  // sawCity, a local of this test, still exists.
  for (bool quit : {false, true}) {
    SCOPED_TRACE(quit ? "quit" : "replacing load");
    sawCity.clear();
    e.scenes().LoadScene("City");
    e.scenes().LoadScene("SavingDrive", LoadSceneMode::Additive);
    e.Step(1.0 / 60);
    if (quit) {
      e.Shutdown();
    } else {
      e.scenes().LoadScene("Boot");
      e.Step(1.0 / 60);
    }
    EXPECT_EQ(sawCity, std::vector<bool>{true});
  }
}

TEST_F(SceneFixture, HeldAsyncLoadReportsProgressUntilAllowed) {
  auto op = e.scenes().LoadSceneAsync("City");
  ASSERT_TRUE(op);
  op->allowSceneActivation = false;
  e.RunFrames(5);
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(e.Find("city"), nullptr);
  op->allowSceneActivation = true;
  e.Step(1.0 / 60);
  EXPECT_TRUE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 1.0f);
  EXPECT_NE(e.Find("city"), nullptr);
}

TEST_F(SceneFixture, UnknownSceneIsLoggedAndIgnored) {
  EXPECT_EQ(e.scenes().LoadSceneAsync("Nowhere"), nullptr);
  e.scenes().LoadScene(17);
  e.Step(1.0 / 60);
  EXPECT_TRUE(
      e.log().Contains("Scene 'Nowhere' couldn't be loaded because it has not been added to the build settings"));
  EXPECT_EQ(e.scenes().sceneCount(), 0);
}

TEST_F(SceneFixture, SceneChangeNotifiesServices) {
  struct Counter : Service {
    int changes = 0;
    void SceneChanged() override { ++changes; }
  };
  Counter& c = e.Install(std::make_unique<Counter>());
  e.scenes().LoadScene("City");
  e.scenes().LoadScene("_GamePlay", LoadSceneMode::Additive);
  // One frame carries out both loads, and the additive one counts as a change too.
  e.Step(1.0 / 60);
  EXPECT_EQ(c.changes, 2);
  EXPECT_EQ(e.Get<Counter>(), &c);
}

TEST_F(SceneFixture, TemplateInstanceWakesAfterTheWholeTreeIsBuilt) {
  struct NeedsChild : Component {
    bool sawChild = false;
    void Awake() override { sawChild = transform().childCount() == 1; }
  };
  Template t{"Taxi", [](GameObject& root) {
               // Waking at this point would find no child, as Door is created on the next line.
               // Instantiate holds Awake back until the function has finished, so childCount() is
               // 1.
               root.AddComponent<NeedsChild>();
               root.engine().CreateObject("Door", &root);
             }};
  GameObject& taxi = e.Instantiate(t, {1, 2, 3});
  EXPECT_EQ(taxi.name, "Taxi");
  EXPECT_TRUE(taxi.GetComponent<NeedsChild>()->sawChild);
  EXPECT_FLOAT_EQ(taxi.transform().position().z, 3.0f);
}

}  // namespace
}  // namespace ks
