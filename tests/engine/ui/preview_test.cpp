// Draws a sample screen on the CPU, checks that known elements show where the layout puts them,
// and leaves the picture in the build folder (ui-preview.png) for people to look at.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_sprites.h"
#include "ui_fixture.h"
#include "ui_raster.h"

namespace ks {
namespace {

using test::Box;
using test::UiFixture;

const Vec4 kPanel{0.16f, 0.2f, 0.28f, 1.0f};
const Vec4 kGreen{0.2f, 0.7f, 0.3f, 1.0f};
const Vec4 kAmber{1.0f, 0.72f, 0.1f, 1.0f};
const Vec4 kBackground{0.53f, 0.74f, 0.92f, 1.0f};

// A menu-like screen whose parts the test looks up again by pointer. Sizes are in reference units
// and are drawn at two thirds in the 1280×720 window, so a 420×96 button becomes 280×64 pixels.
struct SampleScreen {
  UiFixture f{1280, 720};
  // Refers into the fixture, so it has to be declared after it: members are initialised in
  // declaration order.
  UiSprites& art = f.ui().sprites();
  GameObject* panel = nullptr;
  Button* play = nullptr;
  Image* ring = nullptr;
  Image* coin = nullptr;
  Text* title = nullptr;

  // Adds a text that fills its parent except for 16 units at the left and right. It becomes the
  // parent's last child, so it is drawn over children added earlier.
  Text& Label(GameObject& parent, const std::string& s, float size, TextAnchor align = TextAnchor::MiddleCenter) {
    GameObject& o = f.Element("label", {}, &parent);
    o.GetComponent<RectTransform>()->Stretch({16, 0}, {-16, 0});
    Text& t = o.AddComponent<Text>();
    t.text = s;
    t.fontSize = size;
    t.alignment = align;
    return t;
  }
  // Places the button by its top left corner, measured from the panel's top left, so a negative y
  // goes down. The panel must exist already, because it is the parent.
  Button& MakeButton(const std::string& s, Vec2 at, Vec4 color) {
    GameObject& o = f.Element(s, {{0, 1}, {0, 1}, {0, 1}, at, {420, 96}}, panel);
    Image& img = o.AddComponent<Image>();
    img.sprite = art.RoundedRect(24);
    img.type = Image::Type::Sliced;
    img.color = color;
    Label(o, s, 44);
    return o.AddComponent<Button>();
  }

  SampleScreen() {
    panel = &f.At("panel", {0, 0}, {1500, 860});
    Image& back = panel->AddComponent<Image>();
    back.sprite = art.RoundedRect(32);
    back.type = Image::Type::Sliced;
    back.color = kPanel;
    GameObject& titleBox = f.Element("title", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -30}, {0, 100}}, panel);
    title = &Label(titleBox, "Kerbside — pick a ride", 64);

    // Buttons 96 high placed 120 apart leave gaps of 24.
    play = &MakeButton("Play", {60, -170}, kGreen);
    MakeButton("Garage", {60, -290}, {0.25f, 0.45f, 0.8f, 1});
    Button& quit = MakeButton("Quit", {60, -410}, {0.75f, 0.25f, 0.25f, 1});
    quit.interactable = false;

    // A boarding indicator: a faint full ring with a radial fill of 70% over it.
    GameObject& track = f.Element("track", {{1, 1}, {1, 1}, {1, 1}, {-120, -170}, {300, 300}}, panel);
    Image& trackImage = track.AddComponent<Image>();
    trackImage.sprite = art.Ring(256, 0.25f);
    trackImage.color = {1, 1, 1, 0.15f};
    GameObject& fill = f.Element("fill", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, &track);
    ring = &fill.AddComponent<Image>();
    ring->sprite = art.Ring(256, 0.25f);
    ring->type = Image::Type::Filled;
    ring->fillMethod = Image::FillMethod::Radial360;
    ring->fillOrigin = Image::kRadialTop;
    ring->fillAmount = 0.7f;
    ring->color = kAmber;
    Text& pct = Label(track, "70%", 56);
    pct.color = kAmber;

    // Slider and toggle under the ring.
    GameObject& sliderObject = f.Element("volume", {{1, 1}, {1, 1}, {1, 1}, {-120, -520}, {520, 28}}, panel);
    Image& trackBack = sliderObject.AddComponent<Image>();
    trackBack.sprite = art.RoundedRect(12);
    trackBack.type = Image::Type::Sliced;
    trackBack.color = {0.08f, 0.1f, 0.14f, 1};
    Slider& slider = sliderObject.AddComponent<Slider>();
    GameObject& fillRect = f.Element("fill", {}, &sliderObject);
    Image& fillImage = fillRect.AddComponent<Image>();
    fillImage.sprite = art.RoundedRect(12);
    fillImage.type = Image::Type::Sliced;
    fillImage.color = kGreen;
    // Anchored to the track's full height of 28 plus 16, the handle is 44×44, which keeps the
    // circle round.
    GameObject& handle = f.Element("handle", {{0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {44, 16}}, &sliderObject);
    handle.AddComponent<Image>().sprite = art.Circle(64);
    slider.fillRect = fillRect.GetComponent<RectTransform>();
    slider.handleRect = handle.GetComponent<RectTransform>();
    // The fill starts out as the full track; the slider then narrows it to the value set next.
    slider.fillRect->Stretch();
    slider.SetValue(0.6f);

    GameObject& toggleObject = f.Element("night", {{1, 1}, {1, 1}, {1, 1}, {-580, -580}, {56, 56}}, panel);
    Image& boxImage = toggleObject.AddComponent<Image>();
    boxImage.sprite = art.RoundedRect(10);
    boxImage.type = Image::Type::Sliced;
    Toggle& toggle = toggleObject.AddComponent<Toggle>();
    GameObject& check = f.Element("check", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {36, 36}}, &toggleObject);
    Image& checkImage = check.AddComponent<Image>();
    checkImage.sprite = art.Icon(UiIcon::Star, 64);
    checkImage.color = kAmber;
    // The star serves as the check mark, and is attached before the toggle is switched on so that
    // the state has something to show.
    toggle.graphic = &checkImage;
    toggle.SetIsOn(true);
    // Anchored to the right edge of the box with its own pivot on the left, so the label starts 16
    // units beside the box and lies outside its parent's rectangle.
    GameObject& toggleLabel =
        f.Element("night label", {{1, 0.5f}, {1, 0.5f}, {0, 0.5f}, {16, 0}, {300, 56}}, &toggleObject);
    Label(toggleLabel, "Night drive", 36, TextAnchor::MiddleLeft).text = "Night drive";

    // A name field.
    GameObject& fieldObject = f.Element("name", {{0, 1}, {0, 1}, {0, 1}, {60, -540}, {600, 80}}, panel);
    Image& fieldBack = fieldObject.AddComponent<Image>();
    fieldBack.sprite = art.RoundedRect(16);
    fieldBack.type = Image::Type::Sliced;
    fieldBack.color = {0.92f, 0.93f, 0.95f, 1};
    InputField& field = fieldObject.AddComponent<InputField>();
    // The text starts empty, since the field owns the string and passes it on.
    Text& fieldText = Label(fieldObject, "", 40, TextAnchor::MiddleLeft);
    fieldText.color = {0.1f, 0.1f, 0.12f, 1};
    field.textComponent = &fieldText;
    field.SetText("Zoë");

    // Every generated icon in a row along the bottom.
    for (int i = 0; i <= static_cast<int>(UiIcon::Camera); ++i) {
      GameObject& o =
          f.Element("icon", {{0, 0}, {0, 0}, {0, 0}, {60.0f + 126.0f * static_cast<float>(i), 40}, {96, 96}}, panel);
      Image& icon = o.AddComponent<Image>();
      icon.sprite = art.Icon(static_cast<UiIcon>(i), 128);
      icon.color = i % 2 ? Vec4(1, 1, 1, 1) : kAmber;
      // Index 0 is even and therefore amber, the colour the test looks for.
      if (i == 0) coin = &icon;
    }
  }
};

// Cuts off the fraction, which gives the pixel that contains the point; p must lie inside the
// raster.
Vec4 PixelAt(const test::UiRaster& r, Vec2 p) { return r.At(static_cast<int>(p.x), static_cast<int>(p.y)); }

// Compares red, green and blue and leaves alpha out. The tolerance of 0.03 is between 7 and 8
// steps of an 8-bit channel.
void ExpectColor(Vec4 got, Vec4 want, const char* what) {
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], 0.03f) << what << " channel " << k;
}

TEST(UiPreview, SampleScreenDrawsWhereTheLayoutSays) {
  SampleScreen s;
  // With nothing focused yet, the first arrow key picks a starting element. The assertion below
  // stops the test if that is not the Play button, as the colour checks depend on it.
  s.f.ui().InjectKey(UiKey::Down);  // keyboard focus on the first button, with its frame
  ASSERT_EQ(s.f.ui().focused(), s.play);
  std::vector<const UiDrawList*> lists;
  s.f.ui().CollectUiDrawLists(1280, 720, lists);
  test::UiRaster raster(1280, 720, kBackground);
  // The lists are drawn in the order they were collected, each over the ones before.
  for (const UiDrawList* l : lists) raster.Draw(*l);
  std::string error;
  // Saved before the colour checks, so there is a picture to look at when one of them fails; a
  // failed save does not stop the checks either.
  EXPECT_TRUE(raster.SavePng(KS_UI_PREVIEW_PNG, &error)) << error;

  // Gives the rectangle in window pixels, which are also raster pixels here. It is valid because
  // collecting the lists has laid the screen out; the component's object must have a
  // RectTransform.
  auto rectOf = [](const Component& c) { return c.gameObject().GetComponent<RectTransform>()->screenRect(); };
  // The focused Play button: its colour with the "selected" tint, left of its label.
  const UiRect play = rectOf(*s.play);
  ExpectColor(PixelAt(raster, {play.x + 20, play.center().y}), kGreen * 0.96f, "play button");
  // The focus frame just outside it.
  ExpectColor(PixelAt(raster, {play.center().x, play.y - 1.5f}), s.f.ui().focusColor, "focus frame");
  // The ring: filled clockwise from the top for 70%: the right side (3 o'clock) and the bottom
  // are amber, the upper left (10:30) is not.
  const UiRect ring = rectOf(*s.ring);
  // The ring is 200 pixels wide, so this is 100 × 0.875 = 87.5 from the centre. A fill of 70% ends
  // at 252 degrees: 90 and 180 are inside it, 315 is not.
  const float band = ring.width * 0.5f * (1 - 0.125f);  // the middle of the ring's band
  ExpectColor(PixelAt(raster, {ring.center().x + band, ring.center().y}), kAmber, "ring at 3 o'clock");
  ExpectColor(PixelAt(raster, {ring.center().x, ring.center().y + band}), kAmber, "ring at 6 o'clock");
  const Vec4 upperLeft = PixelAt(raster, {ring.center().x - band * 0.7071f, ring.center().y - band * 0.7071f});
  // Amber has red minus blue at 0.9. The panel has 0.16 - 0.28 = -0.12, and a white veil only
  // brings that nearer to zero, so 0.3 separates the two clearly.
  EXPECT_LT(upperLeft.r - upperLeft.b, 0.3f) << "the unfilled part shows the faint track over the panel";
  // The coin icon's solid middle ring edge and the clear space beside it.
  const UiRect coin = rectOf(*s.coin);
  // The icon is 64 pixels wide, so this probes 19 pixels left of its centre.
  ExpectColor(PixelAt(raster, {coin.center().x - coin.width * 0.3f, coin.center().y}), kAmber, "coin body");
  ExpectColor(PixelAt(raster, {coin.x + 1, coin.y + 1}), kPanel, "coin corner");
  // The title puts bright glyph pixels in its box.
  const UiRect title = rectOf(*s.title);
  // The panel's green is 0.2, so a pixel counts when it is almost fully covered by a glyph. 500 is
  // a small part of the roughly 979×67 pixels in the box.
  int bright = 0;
  for (int y = static_cast<int>(title.y); y < static_cast<int>(title.y + title.height); ++y)
    for (int x = static_cast<int>(title.x); x < static_cast<int>(title.x + title.width); ++x)
      if (raster.At(x, y).g > 0.9f) ++bright;
  EXPECT_GT(bright, 500);
}

}  // namespace
}  // namespace ks
