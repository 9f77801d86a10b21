#include "game/frontend/level_selection.h"

#include <gtest/gtest.h>

#include "engine/scene/engine.h"
#include "engine/ui/button.h"
#include "game/progress/game_constants.h"
#include "game/progress/keys.h"
#include "menu_fixture.h"

namespace ks {
namespace {

struct LevelList {
  test::MenuFixture m;
  LevelSelection* list = nullptr;
  std::vector<Button*> buttons;

  LevelList(int unlocked, bool claimed) {
    if (unlocked >= 0) m.prefs.SetInt(keys::LevelsUnlocked, unlocked);
    if (claimed) {
      m.prefs.SetInt(keys::AchievementClaimed(4), 1);
      m.prefs.SetInt(keys::AchievementClaimed(6), 1);
    }
    Engine::ConstructionScope scope(m.e);
    GameObject& page = m.e.CreateObject("LevelSelection");
    page.SetActive(false);
    list = &page.AddComponent<LevelSelection>();
    for (int i = 0; i < 15; ++i) {
      Button& b = m.e.CreateObject("Level", &page).AddComponent<Button>();
      m.e.CreateObject("Lock", &b.gameObject());
      list->levelButtons.push_back(&b);
      buttons.push_back(&b);
    }
  }
  void Open() {
    list->gameObject().SetActive(true);
    m.e.RunFrames(1);
  }
};

TEST(LevelSelection, OpenLevelsBadgesAndAchievementsFollowTheCount) {
  struct Case {
    int unlocked;  // -1: never written
    bool claimed;
    int open;
    bool achievement4, achievement6;
  };
  const Case cases[] = {{-1, false, 1, false, false}, {3, false, 4, false, false},  {4, false, 5, true, false},
                        {4, true, 5, false, false},   {13, false, 14, true, false}, {14, false, 15, true, true},
                        {14, true, 15, false, false}};
  for (const Case& c : cases) {
    LevelList l(c.unlocked, c.claimed);
    l.Open();
    int open = 0;
    for (size_t i = 0; i < l.buttons.size(); ++i) {
      const bool interactable = l.buttons[i]->interactable;
      open += interactable;
      // The lock badge shows exactly on the closed ones.
      EXPECT_EQ(l.buttons[i]->transform().GetChild(0).gameObject().activeSelf(), !interactable)
          << c.unlocked << " " << i;
    }
    EXPECT_EQ(open, c.open) << c.unlocked;
    EXPECT_EQ(l.m.prefs.GetInt(keys::AchievementAvailable(4)), c.achievement4 ? 1 : 0) << c.unlocked;
    EXPECT_EQ(l.m.prefs.GetInt(keys::AchievementAvailable(6)), c.achievement6 ? 1 : 0) << c.unlocked;
  }
}

TEST(LevelSelection, TheButtonsPopInAndRestAtNineTenths) {
  LevelList l(0, false);
  l.Open();
  std::vector<float> scales;
  for (int f = 0; f < 40; ++f) {
    const float s = l.buttons[7]->transform().localScale().x;
    if (scales.empty() || std::abs(scales.back() - s) > 1e-4f) scales.push_back(s);
    l.m.e.Step(0.01);
  }
  const std::vector<float> expected = {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f,
                                       0.9f, 1.0f, 1.1f, 1.2f, 1.1f, 1.0f, 0.9f, 0.8f, 0.9f};
  // The first value seen is the scale before the routine's first step (1, as built).
  ASSERT_GE(scales.size(), expected.size());
  const std::vector<float> tail(scales.end() - static_cast<long>(expected.size()), scales.end());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(tail[i], expected[i], 1e-4f) << i;
  EXPECT_NEAR(l.buttons[0]->transform().localScale().x, 0.9f, 1e-4f);
}

TEST(LevelSelection, ACareerLevelRaisesTheCountUpToTheLastButton) {
  EXPECT_EQ(LevelSelection::RaisedLevelsUnlocked(0), 1);
  EXPECT_EQ(LevelSelection::RaisedLevelsUnlocked(13), 14);
  EXPECT_EQ(LevelSelection::RaisedLevelsUnlocked(14), 14);
  EXPECT_EQ(LevelSelection::RaisedLevelsUnlocked(99), 14);
}

TEST(LevelSelection, AnOpenLevelStartsACareerDriveOfTheLevelListsScene) {
  LevelList l(5, false);
  l.m.prefs.SetInt(keys::Mode, 0);
  GameConstants::currentMode = 1;
  l.Open();
  l.list->SelectLevel(3);
  EXPECT_EQ(l.m.prefs.GetInt(keys::CurrentLevel), 3);
  EXPECT_EQ(l.m.prefs.GetInt(keys::Mode), 1);
  EXPECT_EQ(GameConstants::currentMode.get(), 3);
  l.m.e.RunFrames(3);
  EXPECT_EQ(l.m.loads, std::vector<std::string>{scenes::LevelList});
}

}  // namespace
}  // namespace ks
