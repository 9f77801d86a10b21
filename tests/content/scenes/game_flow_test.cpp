// The registered scenes, driven the way the game starts.
#include <gtest/gtest.h>

#include "content/scenes/scenes.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/nav/navigation.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/drive/traffic_light.h"
#include "game/frontend/scene_names.h"
#include "game/frontend/subtitles.h"
#include "game/progress/database_manager.h"
#include "game/progress/keys.h"
#include "game/progress/sound_manager.h"
#include "packages/pedestrians/pedestrians.h"
#include "packages/traffic/traffic_car.h"
#include "packages/traffic/traffic_system.h"
#include "support/game_services.h"
#include "support/temp_dir.h"

namespace ks {
namespace {

struct GameFlow : ::testing::Test {
  Engine e;
  Preferences& prefs = test::InstallPrefs(e);
  Audio& audio = InstallAudio(e, /*headless=*/true);

  void Start(const std::string& startScene, bool accepted = true) {
    if (accepted) prefs.SetString(keys::PPAccepted, "Yes");
    RegisterScenes(e, {startScene, nullptr});
    e.scenes().LoadScene(0);
    e.RunFrames(6);
  }
  std::vector<std::string> OpenScenes() {
    std::vector<std::string> names;
    for (int i = 0; i < e.scenes().sceneCount(); ++i) names.push_back(e.scenes().GetSceneAt(i).name());
    return names;
  }
};

TEST_F(GameFlow, AcceptedStartGoesOnToTheMainMenuWithTheServicesAlive) {
  Start("");
  EXPECT_EQ(OpenScenes(), std::vector<std::string>{scenes::HomeMenu});
  ASSERT_NE(DatabaseManager::instance.get(), nullptr);
  ASSERT_NE(SoundManager::instance.get(), nullptr);
  EXPECT_EQ(prefs.GetInt(keys::CF1), 1);
  EXPECT_FLOAT_EQ(prefs.GetFloat(keys::sound), 0.5f);
  // The first drive is not silent: the music source took the first-start volume.
  EXPECT_FLOAT_EQ(SoundManager::instance->bgAudioSource->volume(), 0.5f);
}

TEST_F(GameFlow, StartingInACityAddsTheDriveOnTopWhichClearsTheLoadingScreen) {
  Start(scenes::CityNight);
  EXPECT_EQ(OpenScenes(), (std::vector<std::string>{scenes::CityNight, scenes::GamePlay}));
  EXPECT_EQ(e.scenes().GetActiveScene()->name(), scenes::CityNight);
  EXPECT_EQ(e.Find("LoadingCanvas"), nullptr);    // hidden
  EXPECT_NE(e.Find("EnvironmentRoot"), nullptr);  // shown
  e.RunFrames(120);                               // the traffic fills the town
  EXPECT_GE(e.FindObjectsOfType<TrafficCar>().size(), 10u);
  // Junction lights near the camera (where the taxi will be) show exactly one lamp, greens and
  // reds both; lights far away stand dark once they have looked (every 2 s, from when the drive
  // switches the signals on, 2 s into it).
  e.RunFrames(180);
  const Transform* focus = TrafficSystem::PlayerTransform();
  ASSERT_NE(focus, nullptr);
  const std::vector<TrafficLight*> lights = e.FindObjectsOfType<TrafficLight>();
  ASSERT_GE(lights.size(), 40u);
  int green = 0, red = 0, dark = 0;
  for (TrafficLight* l : lights) {
    const int lit = l->redLight->activeSelf() + l->yellowLight->activeSelf() + l->greenLight->activeSelf();
    const Vec3 d = l->currentNode->transform().position() - focus->position();  // as the light measures
    if (glm::length(Vec3(d.x, 0.0f, d.z)) < TrafficLight::kFarDistance - 30.0f) {
      EXPECT_EQ(lit, 1) << l->gameObject().name;
      green += l->greenLight->activeSelf();
      red += l->redLight->activeSelf();
    } else if (glm::length(d) > TrafficLight::kFarDistance) {
      EXPECT_EQ(lit, 0) << l->gameObject().name;
      ++dark;
    }
  }
  EXPECT_GT(green, 0);
  EXPECT_GT(red, 0);
  EXPECT_GT(dark, 0);
}

TEST_F(GameFlow, PeopleWalkTheTownOnceTheDriveStarts) {
  test::TempDir cache;
  InstallNavigation(e, cache.path());
  InstallPedestrians(e);
  Start(scenes::CityDay);
  e.RunFrames(300);
  const std::vector<GameObject*> people = e.FindGameObjectsWithTag("People");
  EXPECT_GE(people.size(), 10u);
  // They stand on the town's walkable ground, not in the air where the camera is.
  for (GameObject* p : people) EXPECT_LT(p->transform().position().y, 2.0f) << p->name;
}

TEST_F(GameFlow, ReturningToTheFirstSceneKeepsOneOfEachService) {
  Start("");
  DatabaseManager* store = DatabaseManager::instance;
  e.scenes().LoadScene(0);
  e.RunFrames(6);
  EXPECT_EQ(DatabaseManager::instance.get(), store);
  EXPECT_EQ(e.FindObjectsOfType<DatabaseManager>(true).size(), 1u);
  EXPECT_EQ(e.FindObjectsOfType<SoundManager>(true).size(), 1u);
  e.RunFrames(1);  // the newcomers are destroyed at the end of a frame
  EXPECT_EQ(e.FindObjectsOfType<Subtitles>(true).size(), 1u);
}

TEST_F(GameFlow, AFirstStartWaitsAtTheConsentEvenForAStartTheCommandLineAsked) {
  for (const char* start : {"", scenes::CityDay}) {
    Engine fresh;
    Preferences& p = test::InstallPrefs(fresh);
    InstallAudio(fresh, /*headless=*/true);
    RegisterScenes(fresh, {start, nullptr});
    fresh.scenes().LoadScene(0);
    fresh.RunFrames(120);
    EXPECT_EQ(fresh.scenes().GetActiveScene()->name(), scenes::Boot) << start;
    EXPECT_FALSE(p.HasKey(keys::PPAccepted));
    EXPECT_FALSE(p.HasKey(keys::Sound));  // the menu never started
    fresh.Shutdown();
  }
}

}  // namespace
}  // namespace ks

#include "content/sounds/sound_bank.h"
#include "content/sounds/voice_lines.h"
#include "game/frontend/subtitles.h"

namespace ks {
namespace {

// Every voice line of the game, played by the sound manager, is subtitled with its own words.
TEST_F(GameFlow, EveryVoiceLineIsSubtitledWithItsWords) {
  const SoundBank bank = BuildSoundBank(std::shared_ptr<SpeechSynth>(), e.log());
  prefs.SetString(keys::PPAccepted, "Yes");
  RegisterScenes(e, {"", &bank});
  e.scenes().LoadScene(0);
  e.RunFrames(6);
  Subtitles* subtitles = e.FindObjectOfType<Subtitles>();
  ASSERT_NE(subtitles, nullptr);
  ASSERT_NE(SoundManager::instance.get(), nullptr);
  for (const sounds::VoiceLine& line : sounds::VoiceLines()) {
    SCOPED_TRACE(std::string(line.name));
    SoundManager::instance->PlayOneShotClip(bank.Find(line.name));
    EXPECT_EQ(subtitles->current(), line.text);
  }
}

}  // namespace
}  // namespace ks
