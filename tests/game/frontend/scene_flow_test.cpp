#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/frontend/blackout.h"
#include "game/frontend/check_level_time.h"
#include "game/frontend/load_next_scene.h"
#include "game/frontend/scene_names.h"
#include "game/frontend/scene_switch.h"
#include "game/frontend/scene_switch_gp.h"
#include "support/game_services.h"

namespace ks {
namespace {

constexpr double kFrame = 1.0 / 60;

struct SceneFlow : ::testing::Test {
  Engine e;
  Preferences& prefs = test::InstallPrefs(e);
  int gamePlayLoads = 0;
  // This pointer and the three below are filled by the CityDay builder and stay null until that
  // scene has loaded.
  LoadNextScene* loader = nullptr;
  GameObject* cam = nullptr;
  GameObject* canvas = nullptr;
  GameObject* env = nullptr;

  void SetUp() override {
    // The order of registration gives the build index: Boot is 0 and MainMenu is 1. Tests that go
    // to a scene by index depend on it, so new scenes belong at the end.
    e.scenes().Register(scenes::Boot, [](Scene&) {});
    e.scenes().Register(scenes::MainMenu, [](Scene&) {});
    e.scenes().Register(scenes::CityDay, [this](Scene&) {
      cam = &e.CreateObject("Main Camera");
      canvas = &e.CreateObject("LoadingCanvas");
      env = &e.CreateObject("Environment");
      // Starts hidden, so that HideAssets can be seen to turn it on while it turns the camera and
      // canvas off.
      env->SetActive(false);
      loader = &e.CreateObject("LoadNextScene").AddComponent<LoadNextScene>();
      loader->Cam = cam;
      loader->CanvasObj = canvas;
      loader->Env = env;
    });
    e.scenes().Register(scenes::GamePlay, [this](Scene&) {
      ++gamePlayLoads;
      e.CreateObject("GamePlayScript");
    });
  }
  std::string ActiveName() { return e.scenes().GetActiveScene() ? e.scenes().GetActiveScene()->name() : ""; }
};

TEST_F(SceneFlow, SceneSwitchGoesToBuildIndexOneAfterItsDelay) {
  e.scenes().LoadScene(scenes::Boot);
  e.Step(kFrame);
  e.CreateObject("switch").AddComponent<SceneSwitch>().time = 3;
  // Three seconds are 180 frames: 178 must still be too early, and the 4 after them bring the
  // total to 182, just past the delay.
  e.RunFrames(3 * 60 - 2);
  EXPECT_EQ(ActiveName(), scenes::Boot);
  e.RunFrames(4);
  EXPECT_EQ(ActiveName(), scenes::MainMenu);
}

TEST_F(SceneFlow, SceneSwitchGpLoadsTheMainMenuByName) {
  e.scenes().LoadScene(scenes::CityDay);
  e.Step(kFrame);
  e.CreateObject("switch").AddComponent<SceneSwitch_GP>().time = 1;
  e.RunFrames(62);
  EXPECT_EQ(ActiveName(), scenes::MainMenu);
}

TEST_F(SceneFlow, CitySceneAddsTheGamePlaySceneOnTopAndHidesItsAssetsWhenTheDriveStarts) {
  e.scenes().LoadScene(scenes::CityDay);
  e.RunFrames(5);
  EXPECT_EQ(gamePlayLoads, 1);
  EXPECT_EQ(e.scenes().sceneCount(), 2);
  EXPECT_EQ(ActiveName(), scenes::CityDay);  // added, not replacing
  EXPECT_NE(e.Find("GamePlayScript"), nullptr);
  loader->HideAssets();
  EXPECT_FALSE(cam->activeSelf());
  EXPECT_FALSE(canvas->activeSelf());
  EXPECT_TRUE(env->activeSelf());
}

TEST_F(SceneFlow, LoadNextSceneWithoutAGamePlaySceneLogsAndCarriesOn) {
  Engine bare;
  bare.scenes().Register(scenes::CityDay, [&bare](Scene&) { bare.CreateObject("l").AddComponent<LoadNextScene>(); });
  bare.scenes().LoadScene(scenes::CityDay);
  bare.RunFrames(5);
  EXPECT_TRUE(
      bare.log().Contains("Scene '_GamePlay' couldn't be loaded because it has not been added to the build settings"));
  EXPECT_EQ(bare.scenes().sceneCount(), 1);
}

TEST_F(SceneFlow, BlackoutFadesInEveryTimeItIsShown) {
  GameObject& black = e.CreateObject("Blackout");
  black.SetActive(false);
  Image& image = black.AddComponent<Image>();
  black.AddComponent<Blackout>();
  // The first pass ends with the image faded and the object off, so the second one passes only if
  // showing it restores both the full alpha and the hold.
  for (int shown = 0; shown < 2; ++shown) {
    black.SetActive(true);
    EXPECT_FLOAT_EQ(image.color.a, 1.0f);
    e.RunFrames(29);  // inside the 0.5 s hold
    EXPECT_FLOAT_EQ(image.color.a, 1.0f);
    e.RunFrames(61);  // about 1 s into the fade
    // 29 + 61 frames are 1.5 s; less the 0.5 s hold, that is 1 s of a 2 s fade, so alpha should be
    // near 0.5. The wide bounds forgive a frame more or less.
    EXPECT_GT(image.color.a, 0.3f);
    EXPECT_LT(image.color.a, 0.7f);
    EXPECT_TRUE(black.activeSelf());
    // Brings the total to 152 frames, about 2.53 s, just beyond the 2.5 s at which the object
    // switches itself off.
    e.RunFrames(62);  // past 0.5 s + 2 s
    EXPECT_FALSE(black.activeSelf());
  }
}

TEST_F(SceneFlow, CheckLevelTimeShowsTheLoadTimeAndGoesBackToTheFirstScene) {
  e.scenes().LoadScene(scenes::MainMenu);
  e.Step(kFrame);
  GameObject& o = e.CreateObject("CheckLevelTime");
  Text& label = e.CreateObject("label").AddComponent<Text>();
  CheckLevelTime& check = o.AddComponent<CheckLevelTime>();
  check.LoadTimeText = &label;
  e.Step(kFrame);
  EXPECT_EQ(label.text, "Loading Time : 0");
  check.LoadAgain();
  e.Step(kFrame);
  EXPECT_EQ(ActiveName(), scenes::Boot);
}

}  // namespace
}  // namespace ks
