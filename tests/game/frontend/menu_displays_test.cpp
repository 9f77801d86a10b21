// The small display components of the menu: a counter that counts up, text that types itself.
#include <gtest/gtest.h>

#include <climits>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/frontend/auto_text.h"
#include "game/frontend/coins_text.h"
#include "game/progress/keys.h"
#include "support/game_services.h"

namespace ks {
namespace {

// The texts a label shows, one entry per change, over `frames` frames of `dt`.
std::vector<std::string> Watch(Engine& e, const Text& label, int frames, double dt) {
  std::vector<std::string> seen{label.text};
  for (int f = 0; f < frames; ++f) {
    e.Step(dt);
    if (label.text != seen.back()) seen.push_back(label.text);
  }
  return seen;
}

TEST(CoinsText, CountsUpInTwoHundredsAndEndsOnTheStoredValue) {
  Engine e;
  Preferences& prefs = test::InstallPrefs(e);
  prefs.SetInt(keys::TotalXP, 450);
  prefs.SetInt(keys::TotalCoins, 9999);
  GameObject& o = e.CreateObject("XP");
  o.SetActive(false);
  Text& label = o.AddComponent<Text>();
  label.text = "old";
  o.AddComponent<CoinsText>().current = CoinsText::Currency::XP;
  o.SetActive(true);
  EXPECT_EQ(Watch(e, label, 20, 0.01), (std::vector<std::string>{"", "0", "200", "400", "450"}));
}

TEST(CoinsText, AValueNearTheTopOfTheRangeEndsExactlyAndNothingOrLessShowsAtOnce) {
  for (const int stored : {0, -30}) {
    Engine e;
    test::InstallPrefs(e).SetInt(keys::TotalCoins, stored);
    GameObject& o = e.CreateObject("Coins");
    Text& label = o.AddComponent<Text>();
    o.AddComponent<CoinsText>();
    EXPECT_EQ(label.text, std::to_string(stored));  // at once, before any frame
  }
  // Near the top of the range the last steps go past it in 64 bits and end on the value.
  const long long target = INT_MAX - 50;
  CoinsText::Count count(target);
  long long shown = 0, last = -1, steps = 0;
  while (count.Next(shown)) {
    EXPECT_GT(shown, last);
    last = shown;
    ++steps;
  }
  EXPECT_EQ(last, target);
  EXPECT_EQ(steps, target / 200 + 2);
}

TEST(AutoText, TypesOneCharacterEveryTwentiethOfASecondThenShowsOk) {
  Engine e;
  GameObject& box = e.CreateObject("Box");
  box.SetActive(false);
  Text& label = box.AddComponent<Text>();
  label.text = "Won";
  Button& ok = e.CreateObject("OK", &box).AddComponent<Button>();
  AutoText& typed = box.AddComponent<AutoText>();
  typed.okButton = &ok;
  box.SetActive(true);
  std::vector<std::string> seen{label.text};
  std::vector<bool> okShown{ok.gameObject().activeSelf()};
  for (int f = 0; f < 30; ++f) {
    e.Step(0.01);
    if (label.text != seen.back()) seen.push_back(label.text);
    okShown.push_back(ok.gameObject().activeSelf());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"", "W", "Wo", "Won"}));
  EXPECT_TRUE(ok.gameObject().activeSelf());
  // Hidden half way, it types the whole text again next time.
  box.SetActive(false);
  box.SetActive(true);
  e.Step(0.06);
  box.SetActive(false);
  EXPECT_EQ(label.text, "Won");
}

}  // namespace
}  // namespace ks
