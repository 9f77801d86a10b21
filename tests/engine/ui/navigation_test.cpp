#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "ui_fixture.h"

namespace ks {
namespace {

using test::UiFixture;

// A menu laid out like this (canvas units from the middle):
//
//          [ play ]            y +200
//   [ garage ]   [ shop ]      y 0, x -300 / +300
//          [ quit ]            y -200, x +40 (a little right of centre)
//                    [ info ]  y -380, x +600
struct Menu {
  UiFixture f;
  std::vector<std::string> pressed;
  Button* play = Add("play", {0, 200});
  Button* garage = Add("garage", {-300, 0});
  Button* shop = Add("shop", {300, 0});
  Button* quit = Add("quit", {40, -200});
  Button* info = Add("info", {600, -380});

  Button* Add(const std::string& name, Vec2 at) {
    GameObject& o = f.At(name, at, {200, 80});
    o.AddComponent<Image>();
    Button& b = o.AddComponent<Button>();
    b.onClick.AddListener([this, name] { pressed.push_back(name); });
    return &b;
  }
};

struct NavCase {
  const char* from;
  UiKey key;
  const char* expected;  // nullptr: focus stays
};

TEST(UiNavigation, ArrowsMoveToTheNearestNeighbourThatWay) {
  // Worked by hand: cost = distance ahead + 2 × distance to the side.
  const NavCase cases[] = {
      {"play", UiKey::Down, "quit"},  // nearly straight below beats garage and shop at an angle
      {"play", UiKey::Up, nullptr},   // nothing above
      {"play", UiKey::Right, "shop"},
      {"garage", UiKey::Right, "shop"},  // straight across, though quit and play are
                                         // nearer
      {"garage", UiKey::Down, "quit"},
      {"garage", UiKey::Up, "play"},
      {"shop", UiKey::Left, "garage"},
      {"shop", UiKey::Right, "info"},  // the only thing to the right at all
      {"quit", UiKey::Up, "play"},
      {"quit", UiKey::Right, "shop"},
      {"quit", UiKey::Down, "info"},
      {"info", UiKey::Left, "quit"},
      {"info", UiKey::Up, "shop"},
      {"info", UiKey::Right, nullptr},
      {"info", UiKey::Down, nullptr},
  };
  for (const auto& c : cases) {
    Menu m;
    Button* from = nullptr;
    for (Button* b : {m.play, m.garage, m.shop, m.quit, m.info})
      if (b->gameObject().name == c.from) from = b;
    from->Select();
    m.f.ui().InjectKey(c.key);
    ASSERT_NE(m.f.ui().focused(), nullptr);
    EXPECT_EQ(m.f.ui().focused()->gameObject().name, c.expected ? c.expected : c.from)
        << "from " << c.from << " key " << static_cast<int>(c.key);
  }
}

TEST(UiNavigation, SkipsWhatCannotBeUsedAndHonoursExplicitLinks) {
  Menu m;
  m.quit->interactable = false;
  m.garage->Select();
  m.f.ui().InjectKey(UiKey::Down);
  EXPECT_EQ(m.f.ui().focused(), m.info) << "the disabled quit button is passed over";
  m.quit->interactable = true;
  m.info->gameObject().SetActive(false);
  m.shop->Select();
  m.f.ui().InjectKey(UiKey::Right);
  EXPECT_EQ(m.f.ui().focused(), m.shop) << "hidden info cannot take focus";
  m.play->navigation.mode = Selectable::Navigation::Mode::Explicit;
  m.play->navigation.selectOnDown = m.garage;  // left to itself it would pick quit
  m.play->Select();
  m.f.ui().InjectKey(UiKey::Down);
  EXPECT_EQ(m.f.ui().focused(), m.garage);
  m.f.ui().InjectKey(UiKey::Up);
  EXPECT_EQ(m.f.ui().focused(), m.play);
  m.f.ui().InjectKey(UiKey::Up);  // explicit with no link that way: stays
  EXPECT_EQ(m.f.ui().focused(), m.play);
}

TEST(UiNavigation, EnterPressesEscRaisesBackAndTheFocusIsDrawn) {
  Menu m;
  int backs = 0;
  m.f.ui().onBack.AddListener([&] { ++backs; });
  m.f.ui().InjectKey(UiKey::Down);  // nothing focused yet: the first selectable takes focus
  EXPECT_EQ(m.f.ui().focused(), m.play);
  m.f.ui().InjectKey(UiKey::Right);
  m.f.ui().InjectKey(UiKey::Submit);
  m.f.ui().InjectKey(UiKey::Cancel);
  EXPECT_EQ(m.pressed, std::vector<std::string>{"shop"});
  EXPECT_EQ(backs, 1);

  // The focused button gets a frame drawn on top in the focus colour, around its rectangle.
  EXPECT_TRUE(m.f.ui().focusVisible());
  EXPECT_EQ(m.shop->currentState(), Selectable::State::Selected);
  std::vector<const UiDrawList*> out;
  m.f.ui().CollectUiDrawLists(1920, 1080, out);
  const UiRect r = m.shop->gameObject().GetComponent<RectTransform>()->screenRect();
  int frame = 0;
  float minX = 1e9f, maxX = -1e9f;
  for (const auto& v : out[0]->vertices)
    if (v.color == m.f.ui().focusColor) {
      ++frame;
      minX = std::min(minX, v.position.x);
      maxX = std::max(maxX, v.position.x);
    }
  EXPECT_EQ(frame, 16);
  EXPECT_FLOAT_EQ(minX, r.x - 4);
  EXPECT_FLOAT_EQ(maxX, r.x + r.width + 4);
  // Using the mouse hides the frame; the focus itself stays until something else is pressed.
  m.f.ui().InjectPointerMove(5, 5);
  EXPECT_FALSE(m.f.ui().focusVisible());
  out.clear();
  m.f.ui().CollectUiDrawLists(1920, 1080, out);
  for (const auto& v : out[0]->vertices) EXPECT_NE(v.color, m.f.ui().focusColor);
}

}  // namespace
}  // namespace ks
