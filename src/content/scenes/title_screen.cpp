/*
 * Builds the title screen: a street as backdrop, then a canvas holding one panel with the title, a
 * note and three buttons. Element places a box of fixed size, Label fills its parent with centred
 * text, and MenuButton combines the two. The button handlers run later and act on the engine,
 * which they hold by reference.
 */
#include "content/scenes/title_screen.h"

#include <string>

#include "content/testbed/testbed.h"
#include "engine/platform/application.h"
#include "engine/scene/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/frontend/scene_names.h"

namespace ks {

namespace {

// The pivot is the element's centre, so position runs from the anchor point on the parent to that
// centre, with y upwards.
GameObject& Element(Engine& e, const char* name, GameObject& parent, Vec2 anchor, Vec2 position, Vec2 size) {
  GameObject& o = e.CreateObject(name, &parent);
  o.AddComponent<RectTransform>().SetAnchor(anchor).SetPivot({0.5f, 0.5f}).SetPosition(position).SetSize(size);
  return o;
}

Text& Label(Engine& e, GameObject& parent, const char* name, const std::string& text, float size, Vec4 color) {
  GameObject& o = e.CreateObject(name, &parent);
  // Stretched over the parent, so the text stays centred whatever size the parent has.
  o.AddComponent<RectTransform>().Stretch();
  Text& t = o.AddComponent<Text>();
  t.text = text;
  t.fontSize = size;
  t.color = color;
  t.alignment = TextAnchor::MiddleCenter;
  return t;
}

Button& MenuButton(Engine& e, GameObject& panel, const char* name, const char* text, float y, Vec4 color) {
  GameObject& o = Element(e, name, panel, {0.5f, 0.5f}, {0.0f, y}, {520.0f, 96.0f});
  Image& face = o.AddComponent<Image>();
  // Without a UI system the face has no rounded sprite, but the button is still made and works.
  if (UiSystem* ui = e.Get<UiSystem>()) face.sprite = ui->sprites().RoundedRect(24);
  face.type = Image::Type::Sliced;
  face.color = color;
  Button& b = o.AddComponent<Button>();
  Label(e, o, "Label", text, 40.0f, Vec4(1.0f));
  return b;
}

}  // namespace

void BuildTitleScreen(Engine& engine) {
  // The street behind the menu is the renderer's test street; its on-screen test marker is not
  // for players.
  Testbed street = BuildRenderTestbed(engine, {});
  // The marker may be null, hence the test.
  if (street.marker) street.marker->SetActive(false);

  GameObject& canvasObject = engine.CreateObject("Title Canvas");
  canvasObject.AddComponent<RectTransform>();
  canvasObject.AddComponent<Canvas>();
  canvasObject.AddComponent<CanvasScaler>();

  GameObject& panel = Element(engine, "Panel", canvasObject, {0.5f, 0.5f}, {0.0f, 40.0f}, {760.0f, 640.0f});
  Image& back = panel.AddComponent<Image>();
  if (UiSystem* ui = engine.Get<UiSystem>()) back.sprite = ui->sprites().RoundedRect(32);
  back.type = Image::Type::Sliced;
  back.color = {0.10f, 0.13f, 0.22f, 0.88f};

  // Anchored to the panel's top edge, so the negative y moves down: the title's centre is 90 units
  // below that edge.
  GameObject& title = Element(engine, "Title", panel, {0.5f, 1.0f}, {0.0f, -90.0f}, {700.0f, 120.0f});
  Label(engine, title, "Text", "Kerbside", 96.0f, {1.0f, 0.82f, 0.15f, 1.0f});
  GameObject& note = Element(engine, "Note", panel, {0.5f, 1.0f}, {0.0f, -170.0f}, {720.0f, 50.0f});
  Label(engine, note, "Text", "The taxi rank opens soon. Take a cab round town:", 24.0f, {0.85f, 0.88f, 0.95f, 1.0f});

  // The buttons are 96 high and 120 apart, which leaves gaps of 24. The lowest one ends at -268,
  // inside the panel's lower edge at -320.
  Button& day = MenuButton(engine, panel, "Day Town", "Town by day", 20.0f, {0.18f, 0.62f, 0.30f, 1.0f});
  day.onClick.AddListener([&engine] { engine.scenes().LoadScene(scenes::CityDay); });
  Button& night = MenuButton(engine, panel, "Night Town", "Town by night", -100.0f, {0.24f, 0.38f, 0.75f, 1.0f});
  night.onClick.AddListener([&engine] { engine.scenes().LoadScene(scenes::CityNight); });
  Button& quit = MenuButton(engine, panel, "Quit", "Quit", -220.0f, {0.45f, 0.20f, 0.26f, 1.0f});
  quit.onClick.AddListener([&engine] {
    // The application is asked to quit where there is one; an engine running without it is stopped
    // directly.
    if (Application* app = engine.Get<Application>()) {
      app->Quit();
    } else {
      engine.Quit();
    }
  });
  // Gives keyboard and pad users a selected button to start from.
  day.Select();
}

}  // namespace ks
