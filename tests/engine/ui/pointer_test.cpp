/*
 * Turns injected pointer, key and text input into clicks, values and drawn output, and checks the
 * result on the UI's widgets. A test places elements through the fixture, hooks listeners that
 * count or journal events, injects input in window pixels and compares the record with the
 * widget's state. Placement offsets run y upward from the parent's middle, while pointer positions
 * run y downward from the top left, so a button at {800, 450} is clicked at (1760, 90). The rigs
 * for toggles, sliders and input fields hold their own fixture and keep plain pointers into its
 * scene. Screen rectangles are read after a layout or draw pass.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/drag_area.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "ui_fixture.h"

namespace ks {
namespace {

using test::UiFixture;

// Adds up the clicks of the buttons it watches; one counter may watch several. The listener holds
// this object's address, so a counter must not be copied or moved, and must exist for as long as a
// watched button can be clicked.
struct ClickCounter {
  int clicks = 0;
  void Watch(Button& b) {
    b.onClick.AddListener([this] { ++clicks; });
  }
};

// Puts an Image and a Button on one object. The image is what the pointer hits and what the button
// tints or swaps, so switching off the Button alone still leaves the area covered. In a 1920×1080
// window the default size at {0, 0} spans 860..1060 × 500..580.
Button& MakeButton(UiFixture& f, const std::string& name, Vec2 at, Vec2 size = {200, 80},
                   GameObject* parent = nullptr) {
  GameObject& o = f.At(name, at, size, parent);
  o.AddComponent<Image>();
  return o.AddComponent<Button>();
}

TEST(UiButton, ClickRaisesOnClickOnlyWhenPressAndReleaseAreOverIt) {
  UiFixture f(1280, 720);
  Button& b = MakeButton(f, "play", {0, 0});
  ClickCounter c;
  c.Watch(b);
  f.ui().InjectClick(640, 360);
  EXPECT_EQ(c.clicks, 1);
  f.ui().InjectClick(10, 10);  // empty space
  EXPECT_EQ(c.clicks, 1);
  // Pressed on it, released off it: no click, and the pressed look goes away.
  f.ui().InjectPointerDown(640, 360);
  // The state has to be read between the down and the up; after a whole click the press is already
  // over.
  EXPECT_EQ(b.currentState(), Selectable::State::Pressed);
  f.ui().InjectPointerUp(900, 600);
  EXPECT_EQ(c.clicks, 1);
  EXPECT_NE(b.currentState(), Selectable::State::Pressed);
  // Pressed off it, released on it: no click either.
  f.ui().InjectPointerDown(900, 600);
  f.ui().InjectPointerUp(640, 360);
  EXPECT_EQ(c.clicks, 1);
}

TEST(UiButton, ButtonEdgesFollowTheScaledLayout) {
  // 200×80 reference units at 1280×720 are 133.3×53.3 pixels around the middle.
  UiFixture f(1280, 720);
  ClickCounter c;
  c.Watch(MakeButton(f, "b", {0, 0}));
  // The half sizes are 66.7 and 26.7 pixels, so 66 and 26 fall just inside, 68 and 28 just
  // outside. Without scaling the edges would be at 100 and 40, and the last two clicks would count
  // as well.
  f.ui().InjectClick(640 - 66, 360);
  f.ui().InjectClick(640 + 66, 360 + 26);
  EXPECT_EQ(c.clicks, 2);
  f.ui().InjectClick(640 - 68, 360);
  f.ui().InjectClick(640, 360 + 28);
  EXPECT_EQ(c.clicks, 2);
}

// The tint multiplies the image's own colour channel by channel: {1, 0, 0, 1} under the disabled
// colour {0.3, 0.3, 0.3, 0.5} draws as {0.3, 0, 0, 0.5}. With factors of just 0 and 1 in the image
// colour, the products can be compared exactly.
TEST(UiButton, LooksFollowTheStateByTintOrSpriteSwap) {
  UiFixture f;
  Button& b = MakeButton(f, "b", {0, 0});
  b.colors.highlightedColor = {0.9f, 0.9f, 0.9f, 1};
  b.colors.pressedColor = {0.5f, 0.5f, 0.5f, 1};
  b.colors.disabledColor = {0.3f, 0.3f, 0.3f, 0.5f};
  Image& image = *b.gameObject().GetComponent<Image>();
  image.color = {1, 0, 0, 1};
  // Collects afresh at each call, so it shows the state of that moment. The colour is returned by
  // value, because the list it comes from can be rebuilt by the next collection.
  auto drawn = [&] {
    std::vector<const UiDrawList*> out;
    f.ui().CollectUiDrawLists(1920, 1080, out);
    return out.at(0)->vertices.at(0).color;
  };
  EXPECT_EQ(drawn(), Vec4(1, 0, 0, 1));
  f.ui().InjectPointerMove(960, 540);
  EXPECT_EQ(drawn(), Vec4(0.9f, 0, 0, 1));
  f.ui().InjectPointerDown(960, 540);
  EXPECT_EQ(drawn(), Vec4(0.5f, 0, 0, 1));
  f.ui().InjectPointerUp(960, 540);
  // The pointer still rests on the button, so this also shows that the disabled look wins over the
  // highlighted one.
  b.interactable = false;
  EXPECT_EQ(drawn(), Vec4(0.3f, 0, 0, 0.5f));

  b.interactable = true;
  b.transition = Selectable::Transition::SpriteSwap;
  const Sprite normal = f.ui().sprites().RoundedRect(8), pressed = f.ui().sprites().RoundedRect(9);
  image.sprite = normal;
  b.spriteState.pressedSprite = pressed;
  // A sprite swap changes the batch's image and not the vertex colour, so this looks at the batch.
  auto image0 = [&] {
    std::vector<const UiDrawList*> out;
    f.ui().CollectUiDrawLists(1920, 1080, out);
    return out.at(0)->batches.at(0).image;
  };
  // The pointer has not left the button since the tint checks, so this is already the hovered
  // state.
  EXPECT_EQ(image0(), normal.image);
  f.ui().InjectPointerDown(960, 540);
  EXPECT_EQ(image0(), pressed.image);
  f.ui().InjectPointerUp(960, 540);
  EXPECT_EQ(image0(), normal.image) << "no hover sprite given: the normal one shows";
}

TEST(UiButton, NotInteractableBlocksTheClickAndWhatIsBelow) {
  UiFixture f;
  Button& below = MakeButton(f, "below", {0, 0}, {400, 400});
  Button& top = MakeButton(f, "top", {0, 0});
  ClickCounter cb, ct;
  cb.Watch(below);
  ct.Watch(top);
  top.interactable = false;
  f.ui().InjectClick(960, 540);
  EXPECT_EQ(ct.clicks, 0);
  EXPECT_EQ(cb.clicks, 0) << "a disabled button still covers the one below";
  EXPECT_EQ(top.currentState(), Selectable::State::Disabled);
  // The lower button spans x 760..1160 and the upper one 860..1060, so 1110 hits the lower one
  // alone.
  f.ui().InjectClick(960 + 150, 540);  // only the lower one is there
  EXPECT_EQ(cb.clicks, 1);
  top.interactable = true;
  f.ui().InjectClick(960, 540);
  EXPECT_EQ(ct.clicks, 1);
  EXPECT_EQ(cb.clicks, 1);
}

TEST(UiButton, HiddenOrDisabledElementsTakeNoClicks) {
  UiFixture f;
  Button& below = MakeButton(f, "below", {0, 0}, {400, 400});
  // The panel has a rectangle but no image, so its child is the one thing in it that can cover the
  // button below.
  GameObject& panel = f.At("popup", {0, 0}, {300, 300});
  Button& top = MakeButton(f, "ok", {0, 0}, {200, 80}, &panel);
  ClickCounter cb, ct;
  cb.Watch(below);
  ct.Watch(top);
  panel.SetActive(false);  // hides the child too
  f.ui().InjectClick(960, 540);
  EXPECT_EQ(ct.clicks, 0);
  EXPECT_EQ(cb.clicks, 1);
  // An image is four vertices, so a hidden child that was still drawn would make eight.
  std::vector<const UiDrawList*> out;
  f.ui().CollectUiDrawLists(1920, 1080, out);
  EXPECT_EQ(out[0]->vertices.size(), 4u) << "only the button below is drawn";
  panel.SetActive(true);
  top.SetEnabled(false);  // the component off: its image still covers, nothing responds
  f.ui().InjectClick(960, 540);
  EXPECT_EQ(ct.clicks, 0);
  EXPECT_EQ(cb.clicks, 1);
  top.SetEnabled(true);
  f.ui().InjectClick(960, 540);
  EXPECT_EQ(ct.clicks, 1);
}

TEST(UiButton, TopmostTakesTheClickAcrossSiblingsAndCanvases) {
  UiFixture f;
  // The two span x 860..1060 and 910..1110. A click at 960 is inside both and 870 is inside the
  // first alone.
  Button& first = MakeButton(f, "first", {0, 0});
  Button& second = MakeButton(f, "second", {50, 0});  // later sibling: drawn over the first
  ClickCounter c1, c2, c3;
  c1.Watch(first);
  c2.Watch(second);
  f.ui().InjectClick(960, 540);
  EXPECT_EQ(c2.clicks, 1);
  EXPECT_EQ(c1.clicks, 0);
  f.ui().InjectClick(960 - 90, 540);  // only the first reaches here
  EXPECT_EQ(c1.clicks, 1);
  // Sibling order decides both drawing and hits: moved to the front of the list, the second button
  // lies underneath and the same click now reaches the first.
  second.transform().SetAsFirstSibling();
  f.ui().InjectClick(960, 540);
  EXPECT_EQ(c1.clicks, 2);

  // A canvas with a higher sorting order is over both, even made earlier... and a text on top
  // of a button (not a ray-cast target by default) lets the click through to it.
  GameObject& popupRoot = f.engine().CreateObject("popup");
  popupRoot.AddComponent<Canvas>().sortingOrder = 10;
  GameObject& ok = f.engine().CreateObject("ok", &popupRoot);
  ok.AddComponent<RectTransform>().SetSize({100, 100});
  ok.AddComponent<Image>();
  Button& okButton = ok.AddComponent<Button>();
  c3.Watch(okButton);
  GameObject& label = f.engine().CreateObject("label", &ok);
  label.AddComponent<RectTransform>().Stretch();
  label.AddComponent<Text>().text = "OK";
  f.ui().InjectClick(960, 540);
  EXPECT_EQ(c3.clicks, 1);
  EXPECT_EQ(c1.clicks, 2);
}

TEST(UiCanvasGroup, GroupSwitchesInteractableAndRaycasts) {
  UiFixture f;
  Button& below = MakeButton(f, "below", {0, 0}, {400, 400});
  GameObject& panel = f.At("panel", {0, 0}, {300, 300});
  CanvasGroup& group = panel.AddComponent<CanvasGroup>();
  Button& top = MakeButton(f, "top", {0, 0}, {200, 80}, &panel);
  ClickCounter cb, ct;
  cb.Watch(below);
  ct.Watch(top);
  // The flag acts on the buttons inside the group without touching their own fields:
  // top.interactable stays true while IsInteractable() answers false. Ray casts are still blocked
  // at this point, so the click is swallowed and does not fall through.
  group.interactable = false;
  f.ui().InjectClick(960, 540);
  EXPECT_EQ(ct.clicks, 0);
  EXPECT_EQ(cb.clicks, 0);
  EXPECT_FALSE(top.IsInteractable());
  group.blocksRaycasts = false;  // the panel lets the pointer through to what is below
  f.ui().InjectClick(960, 540);
  EXPECT_EQ(cb.clicks, 1);
  group.interactable = group.blocksRaycasts = true;
  f.ui().InjectClick(960, 540);
  EXPECT_EQ(ct.clicks, 1);

  // Alpha multiplies into the colours drawn.
  group.alpha = 0.5f;
  std::vector<const UiDrawList*> out;
  f.ui().CollectUiDrawLists(1920, 1080, out);
  // Vertices come in drawing order, four to an image: 0..3 are the lower button, 4..7 the upper
  // one, whose alpha is 1.0 × 0.5. The size is asserted because v[4] would be out of bounds in a
  // shorter list.
  const auto& v = out[0]->vertices;
  ASSERT_EQ(v.size(), 8u);
  EXPECT_FLOAT_EQ(v[0].color.a, 1.0f);  // the button below
  EXPECT_FLOAT_EQ(v[4].color.a, 0.5f);  // the top button, inside the group
}

// ---- toggles ----

struct ToggleRow {
  UiFixture f;
  // Stays null in a row built without a group.
  ToggleGroup* group = nullptr;
  std::vector<Toggle*> toggles;
  // Index and new state, such as "2 on", in the order the events arrive.
  std::vector<std::string> journal;

  // Builds three toggles centred at x = -300, 0 and 300, the first one on. The listeners capture
  // this object's address, so a row must be used where it was built and not copied or moved.
  explicit ToggleRow(bool grouped) {
    if (grouped) group = &f.root().AddComponent<ToggleGroup>();
    for (int i = 0; i < 3; ++i) {
      GameObject& o = f.At("t" + std::to_string(i), {-300.0f + 300.0f * static_cast<float>(i), 0}, {100, 100});
      o.AddComponent<Image>();
      Toggle& t = o.AddComponent<Toggle>();
      GameObject& mark = f.At("check", {0, 0}, {60, 60}, &o);
      t.graphic = &mark.AddComponent<Image>();
      // Set silently, before the toggle joins the group and gets its listener, so the journal
      // starts empty and a grouped row starts with one toggle on.
      t.SetIsOnWithoutNotify(i == 0);
      if (group) t.SetGroup(group);
      t.onValueChanged.AddListener(
          [this, i](bool on) { journal.push_back(std::to_string(i) + (on ? " on" : " off")); });
      toggles.push_back(&t);
    }
  }
  // The index must be 0 to 2; the vector access does not check it.
  void Click(int i) { f.Click(toggles[static_cast<size_t>(i)]->gameObject()); }
};

TEST(UiToggle, ClickFlipsAndShowsTheCheckMark) {
  ToggleRow row(false);
  Toggle& t = *row.toggles[1];
  // The check mark shows through its enabled flag, which is expected to be right without a layout
  // pass in between.
  EXPECT_FALSE(t.graphic->enabled());
  row.Click(1);
  EXPECT_TRUE(t.isOn());
  EXPECT_TRUE(t.graphic->enabled());
  row.Click(1);
  EXPECT_FALSE(t.isOn());
  EXPECT_FALSE(t.graphic->enabled());
  EXPECT_EQ(row.journal, (std::vector<std::string>{"1 on", "1 off"}));
  t.interactable = false;
  row.Click(1);
  EXPECT_FALSE(t.isOn());
}

TEST(UiToggle, GroupKeepsExactlyOneOn) {
  ToggleRow row(true);
  row.Click(2);
  EXPECT_FALSE(row.toggles[0]->isOn());
  EXPECT_TRUE(row.toggles[2]->isOn());
  EXPECT_FALSE(row.toggles[0]->graphic->enabled());
  row.Click(2);  // pressing the one that is on leaves it on
  EXPECT_TRUE(row.toggles[2]->isOn());
  // The order matters here: the old toggle reports off before the new one reports on. The second
  // click on toggle 2 adds no entry.
  EXPECT_EQ(row.journal, (std::vector<std::string>{"0 off", "2 on"}));
  EXPECT_EQ(row.group->ActiveToggle(), row.toggles[2]);
  // Setting this changes no toggle by itself; it lets the next click on the active one leave the
  // whole group off.
  row.group->allowSwitchOff = true;
  row.Click(2);
  EXPECT_FALSE(row.group->AnyTogglesOn());
}

// ---- sliders ----

struct SliderRig {
  UiFixture f;
  Slider* slider = nullptr;
  RectTransform* fill = nullptr;
  RectTransform* handle = nullptr;
  std::vector<float> values;

  // The track is 1000 pixels wide for the range 0 to 10, so a value v lies at x = 460 + 100 × v.
  SliderRig() {
    GameObject& o = f.At("volume", {0, 0}, {1000, 40});  // 460..1460 on screen at 1920
    o.AddComponent<Image>();
    slider = &o.AddComponent<Slider>();
    // The braces hold the lower anchor, upper anchor, pivot, position and size. The size is added
    // to the span between the anchors, so zero with anchors {0, 0} and {1, 1} fills the parent.
    GameObject& fillArea = f.Element("fill area", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, &o);
    GameObject& fillObject = f.Element("fill", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, &fillArea);
    fillObject.AddComponent<Image>();
    fill = fillObject.GetComponent<RectTransform>();
    // A strip 40 wide and as tall as the track, anchored at the left end; the slider moves it
    // along from there.
    GameObject& handleObject = f.Element("handle", {{0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {40, 0}}, &fillArea);
    handleObject.AddComponent<Image>();
    handle = handleObject.GetComponent<RectTransform>();
    slider->fillRect = fill;
    slider->handleRect = handle;
    slider->minValue = 0;
    slider->maxValue = 10;
    slider->onValueChanged.AddListener([this](float v) { values.push_back(v); });
  }
};

TEST(UiSlider, PressAndDragSetTheValueAlongTheTrack) {
  SliderRig r;
  r.f.ui().InjectPointerDown(460 + 250, 540);
  EXPECT_FLOAT_EQ(r.slider->value(), 2.5f);
  r.f.ui().InjectPointerMove(460 + 800, 560);  // off the track vertically still drags
  EXPECT_FLOAT_EQ(r.slider->value(), 8.0f);
  r.f.ui().InjectPointerMove(1900, 540);  // past the end clamps
  r.f.ui().InjectPointerUp(1900, 540);
  EXPECT_FLOAT_EQ(r.slider->value(), 10.0f);
  // Down, two moves and an up give three entries: the release at the place of the last move leaves
  // the value at 10, and an unchanged value is not reported.
  EXPECT_EQ(r.values, (std::vector<float>{2.5f, 8.0f, 10.0f}));
  r.f.ui().InjectPointerMove(460, 540);  // released: moving changes nothing
  EXPECT_FLOAT_EQ(r.slider->value(), 10.0f);

  // The fill and the handle follow the value.
  r.slider->SetValue(4.0f);
  // The rectangles catch up with the new value in the layout pass. At 4 of 10 the fill is 400 wide
  // and the handle's centre is at 860.
  r.f.ui().LayoutNow();
  EXPECT_NEAR(r.fill->screenRect().width, 400.0f, 0.01f);
  EXPECT_NEAR(r.handle->screenRect().center().x, 460.0f + 400.0f, 0.01f);
}

TEST(UiSlider, WholeNumbersReversedDirectionAndKeys) {
  SliderRig r;
  r.slider->wholeNumbers = true;
  r.slider->direction = Slider::Direction::RightToLeft;
  // 74% of 10 is 7.4, which rounds to 7. Each key press below then moves by one: 8, and after two
  // presses the other way 6.
  r.f.ui().InjectClick(460 + 260, 540);  // 26% from the left is 74% from the right
  EXPECT_FLOAT_EQ(r.slider->value(), 7.0f);
  r.f.ui().InjectKey(UiKey::Left);  // focused by the press; left is "more" when reversed
  EXPECT_FLOAT_EQ(r.slider->value(), 8.0f);
  r.f.ui().InjectKey(UiKey::Right);
  r.f.ui().InjectKey(UiKey::Right);
  EXPECT_FLOAT_EQ(r.slider->value(), 6.0f);
  r.slider->interactable = false;
  // This point is 10% from the right and would give 1 if the slider still responded.
  r.f.ui().InjectClick(460 + 900, 540);
  EXPECT_FLOAT_EQ(r.slider->value(), 6.0f);
}

// ---- input fields ----

struct FieldRig {
  UiFixture f;
  InputField* field = nullptr;
  Text* text = nullptr;
  Text* placeholder = nullptr;
  // The first collects the text after each edit, the second the text when editing finishes.
  std::vector<std::string> changes, ends;

  FieldRig() {
    GameObject& o = f.At("name", {0, 200}, {600, 80});
    o.AddComponent<Image>();
    field = &o.AddComponent<InputField>();
    // The text and the placeholder fill the same box, 20 units narrower than the field, which
    // leaves 10 on each side.
    GameObject& t = f.Element("text", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, 0}}, &o);
    text = &t.AddComponent<Text>();
    GameObject& p = f.Element("placeholder", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, 0}}, &o);
    placeholder = &p.AddComponent<Text>();
    placeholder->text = "Your name";
    field->textComponent = text;
    field->placeholder = placeholder;
    field->characterLimit = 8;
    field->onValueChanged.AddListener([this](const std::string& s) { changes.push_back(s); });
    field->onEndEdit.AddListener([this](const std::string& s) { ends.push_back(s); });
  }
  void Type(const std::string& s) { f.ui().InjectText(s); }
};

TEST(UiInputField, TypingEditingAndTheCharacterLimit) {
  FieldRig r;
  r.Type("ignored");  // not editing yet
  EXPECT_EQ(r.field->text(), "");
  r.f.Click(r.field->gameObject());
  ASSERT_TRUE(r.field->isEditing());
  r.Type("Zoë");
  r.Type(" K");
  EXPECT_EQ(r.field->text(), "Zoë K");
  // The field hands its string to the text component and hides the placeholder in the layout pass,
  // so both are checked after it.
  r.f.ui().LayoutNow();
  EXPECT_EQ(r.text->text, "Zoë K");
  EXPECT_FALSE(r.placeholder->enabled());
  // From "Zoë K", Home and Delete leave "oë K"; End and Left put the caret before "K", and
  // Backspace then leaves "oëK" with the caret at 2.
  r.f.ui().InjectKey(UiKey::Home);
  r.f.ui().InjectKey(UiKey::Delete);
  r.f.ui().InjectKey(UiKey::End);
  r.f.ui().InjectKey(UiKey::Left);
  r.f.ui().InjectKey(UiKey::Backspace);  // removes the space before "K"
  EXPECT_EQ(r.field->text(), "oëK");
  // Three code points are there already, so five of the eight digits go in at the caret, before
  // "K". The caret moves from 2 to 7, counted in code points; in UTF-8 bytes it would be 8.
  r.Type("12345678");  // 8 code points at most: "ë" counts as one
  EXPECT_EQ(r.field->text(), "oë12345K");
  EXPECT_EQ(r.field->caretPosition(), 7);
  r.Type("\t\n");  // control characters never go in
  EXPECT_EQ(r.field->text(), "oë12345K");
  r.f.ui().InjectKey(UiKey::Submit);
  EXPECT_FALSE(r.field->isEditing());
  EXPECT_EQ(r.ends, (std::vector<std::string>{"oë12345K"}));
  // Text injected in one call is one change: the first entry is "Zoë" and not "Z".
  EXPECT_EQ(r.changes.front(), "Zoë");
  EXPECT_EQ(r.changes.back(), "oë12345K");
  r.Type("x");
  EXPECT_EQ(r.field->text(), "oë12345K");
}

TEST(UiInputField, EscapeRestoresAndClickingElsewhereEnds) {
  FieldRig r;
  int backs = 0;
  r.f.ui().onBack.AddListener([&] { ++backs; });
  r.field->SetText("Sam");
  r.f.Click(r.field->gameObject());
  r.Type("my");
  // Cancel brings back the text from the moment editing began, here "Sam".
  r.f.ui().InjectKey(UiKey::Cancel);
  EXPECT_EQ(r.field->text(), "Sam");
  EXPECT_FALSE(r.field->isEditing());
  EXPECT_EQ(backs, 0) << "Esc went to the field, not to 'back'";
  r.f.Click(r.field->gameObject());
  r.Type("!");
  // A click on empty space keeps the edit, unlike Cancel. With editing over, the next Cancel goes
  // to onBack.
  r.f.ui().InjectClick(5, 5);
  EXPECT_FALSE(r.field->isEditing());
  EXPECT_EQ(r.ends.back(), "Sam!");
  r.f.ui().InjectKey(UiKey::Cancel);
  EXPECT_EQ(backs, 1);
  // While editing a caret is drawn in the text's rectangle.
  r.f.Click(r.field->gameObject());
  UiRect caret;
  r.f.ui().LayoutNow();
  std::vector<const UiDrawList*> out;
  r.f.ui().CollectUiDrawLists(1920, 1080, out);
  ASSERT_TRUE(r.field->CaretRect(1.0f, caret));
  const UiRect box = r.text->gameObject().GetComponent<RectTransform>()->screenRect();
  EXPECT_GT(caret.x, box.x);
  EXPECT_LT(caret.x, box.x + box.width);
  // The caret is at the end of "Sam!", so it should stand at the line's left edge plus its width.
  EXPECT_NEAR(caret.x, r.text->layout().lines[0].left + r.text->layout().lines[0].width, 0.5f);
}

// ---- scroll views and drag areas ----

TEST(UiScrollRect, DragScrollsWithinTheEdgesAndClipsTheContent) {
  UiFixture f;
  GameObject& view = f.At("list", {0, 0}, {400, 300});  // 760..1160 × 390..690
  view.AddComponent<Image>();
  ScrollRect& scroll = view.AddComponent<ScrollRect>();
  // Content 900 tall in a view of 300 leaves 600 to scroll. The normalized y is 1 at the top and 0
  // at the bottom, so a scroll by s gives 1 - s / 600.
  GameObject& content = f.Element("content", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 900}}, &view);
  scroll.content = content.GetComponent<RectTransform>();
  std::vector<Button*> rows;
  for (int i = 0; i < 9; ++i) {
    GameObject& row =
        f.Element("row", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -100.0f * static_cast<float>(i)}, {0, 100}}, &content);
    row.AddComponent<Image>();
    rows.push_back(&row.AddComponent<Button>());
  }
  ClickCounter row0, row4;
  row0.Watch(*rows[0]);
  row4.Watch(*rows[4]);
  f.ui().LayoutNow();
  EXPECT_FLOAT_EQ(scroll.normalizedPosition().y, 1.0f);

  // Row 4 sits below the viewport: clipped, so a click there goes nowhere.
  f.ui().InjectClick(960, 390 + 450);
  EXPECT_EQ(row4.clicks, 0);
  // A drag up by 300 pixels that starts on row 0 scrolls, and does not click it.
  f.ui().InjectPointerDown(960, 440);
  f.ui().InjectPointerMove(960, 300);
  // The release position counts as movement too: 440 - 140 = 300, half of the 600.
  f.ui().InjectPointerUp(960, 140);
  EXPECT_EQ(row0.clicks, 0);
  EXPECT_NEAR(scroll.normalizedPosition().y, 0.5f, 1e-3f);
  // Scrolled by 300, row 4 has moved from 790..890 to 490..590.
  f.ui().InjectClick(960, 540 + 10);  // row 4 is in the middle of the view now
  EXPECT_EQ(row4.clicks, 1);
  // Far past the end stops at the end; the wheel scrolls back up.
  f.ui().InjectPointerDown(960, 600);
  f.ui().InjectPointerMove(960, 100);
  f.ui().InjectPointerUp(960, -2000);
  EXPECT_NEAR(scroll.normalizedPosition().y, 0.0f, 1e-3f);
  // The last release left the pointer far above the window, so it is brought back over the view
  // before the wheel turns.
  f.ui().InjectPointerMove(960, 540);
  f.ui().InjectScroll(0, 5);  // five steps of 40 units up
  EXPECT_NEAR(scroll.normalizedPosition().y, 200.0f / 600.0f, 1e-3f);

  // Every row's batch is clipped to the viewport.
  std::vector<const UiDrawList*> out;
  f.ui().CollectUiDrawLists(1920, 1080, out);
  int clipped = 0;
  // A negative clip.z marks a batch without clipping; otherwise the clip holds x, y, width and
  // height.
  for (const auto& b : out[0]->batches)
    if (b.clip.z >= 0) {
      EXPECT_EQ(b.clip, Vec4(760, 390, 400, 300));
      clipped += static_cast<int>(b.indexCount);
    }
  // Ten images at six indices each. Rows outside the view are still in the list and are hidden by
  // the clip rectangle.
  EXPECT_EQ(clipped, 10 * 6);  // the rows and the view's own background
}

TEST(UiDragArea, ReportsPressDragAndReleaseWithDeltas) {
  UiFixture f;
  GameObject& area = f.Element("orbit", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  // There is no image here: the drag area takes the pointer by itself, over the whole canvas.
  DragArea& drag = area.AddComponent<DragArea>();
  Button& pause = MakeButton(f, "pause", {800, 450}, {100, 100});  // over the area, top right
  ClickCounter c;
  c.Watch(pause);
  std::vector<std::string> journal;
  drag.onPointerDown.AddListener([&](Vec2 p) { journal.push_back("down " + std::to_string(int(p.x))); });
  // The delta counts from the previous pointer position and not from the press: the second move
  // gives 530 - 510 = 20. Screen y grows downward, so 500 to 497 is -3. The release in place adds
  // no drag.
  drag.onDrag.AddListener([&](Vec2 p, Vec2 d) {
    journal.push_back("drag " + std::to_string(int(p.x)) + " " + std::to_string(int(d.x)) + "," +
                      std::to_string(int(d.y)));
  });
  drag.onPointerUp.AddListener([&](Vec2 p) { journal.push_back("up " + std::to_string(int(p.x))); });
  f.ui().InjectPointerDown(500, 500);
  EXPECT_TRUE(drag.isPressed());
  f.ui().InjectPointerMove(510, 497);
  f.ui().InjectPointerMove(530, 497);
  f.ui().InjectPointerUp(530, 497);
  EXPECT_FALSE(drag.isPressed());
  EXPECT_EQ(journal, (std::vector<std::string>{"down 500", "drag 510 10,-3", "drag 530 20,0", "up 530"}));
  f.ui().InjectClick(960 + 800, 540 - 450);
  EXPECT_EQ(c.clicks, 1);
  EXPECT_EQ(journal.size(), 4u) << "the button over the area takes its own clicks";
}

}  // namespace
}  // namespace ks
