#include "packages/dailyrewards/calendar_window.h"

#include "engine/scene/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "packages/dailyrewards/daily_rewards.h"

namespace ks {

namespace {

struct Builder {
  Engine& engine;
  UiSprites* art;

  GameObject& Box(GameObject& parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size) {
    GameObject& o = engine.CreateObject(name, &parent);
    o.AddComponent<RectTransform>().SetAnchor(anchor).SetPosition(position).SetSize(size);
    return o;
  }
  Image& Paint(GameObject& o, Vec4 color, int radius) {
    Image& img = o.AddComponent<Image>();
    if (art && radius > 0) {
      img.sprite = art->RoundedRect(radius);
      img.type = Image::Type::Sliced;
    }
    img.color = color;
    return img;
  }
  Text& Label(GameObject& parent, const char* name, const std::string& text, float size, Vec4 color) {
    GameObject& o = engine.CreateObject(name, &parent);
    o.AddComponent<RectTransform>().Stretch();
    Text& t = o.AddComponent<Text>();
    t.text = text;
    t.fontSize = size;
    t.color = color;
    t.alignment = TextAnchor::MiddleCenter;
    return t;
  }
  Button& Action(GameObject& parent, const char* name, const char* text, Vec2 position, Vec4 color) {
    GameObject& o = Box(parent, name, {0.5f, 0.0f}, position, {360.0f, 96.0f});
    Paint(o, color, 24);
    Label(o, "Label", text, 40.0f, Vec4(1.0f));
    return o.AddComponent<Button>();
  }
};

}  // namespace

DailyRewards& BuildCalendarWindow(Engine& engine, GameObject& host, GameObject& parent,
                                  const CalendarWindowStyle& style) {
  UiSystem* ui = engine.Get<UiSystem>();
  Builder b{engine, ui ? &ui->sprites() : nullptr};
  DailyRewards& rewards = host.AddComponent<DailyRewards>();

  GameObject& window = engine.CreateObject("DailyRewardsWindow", &parent);
  window.AddComponent<RectTransform>().Stretch();
  b.Paint(window, {0.02f, 0.03f, 0.06f, 0.62f}, 0);  // takes every press behind the card
  window.SetActive(false);
  rewards.window = &window;

  GameObject& card = b.Box(window, "Card", {0.5f, 0.5f}, style.position, style.size);
  b.Paint(card, style.card, 32);
  GameObject& title = b.Box(card, "Title", {0.5f, 1.0f}, {0.0f, -70.0f}, {style.size.x - 80.0f, 90.0f});
  b.Label(title, "Text", style.title, 60.0f, Vec4(1.0f));

  const float gap = 24.0f;
  const float tileWidth = (style.size.x - 80.0f - gap * (dailyrewards::kDays - 1)) / dailyrewards::kDays;
  for (int i = 0; i < dailyrewards::kDays; ++i) {
    const std::string name = "Day" + std::to_string(i + 1);
    const float x = -style.size.x * 0.5f + 40.0f + tileWidth * 0.5f + static_cast<float>(i) * (tileWidth + gap);
    GameObject& tile = b.Box(card, name.c_str(), {0.5f, 0.5f}, {x, 30.0f}, {tileWidth, 260.0f});
    DailyRewards::DayTile& t = rewards.tiles[static_cast<size_t>(i)];
    t.face = &b.Paint(tile, rewards.look.later, 20);
    GameObject& head = b.Box(tile, "Head", {0.5f, 1.0f}, {0.0f, -40.0f}, {tileWidth, 60.0f});
    b.Label(head, "Text", "Day " + std::to_string(i + 1), 34.0f, Vec4(1.0f));
    GameObject& prize = b.Box(tile, "Prize", {0.5f, 0.5f}, {0.0f, -20.0f}, {tileWidth - 16.0f, 130.0f});
    b.Label(prize, "Text", style.prizeLines[static_cast<size_t>(i)], 28.0f, Vec4(1.0f));
    GameObject& mark = b.Box(tile, "Claimed", {0.5f, 0.0f}, {0.0f, 30.0f}, {tileWidth - 24.0f, 40.0f});
    b.Paint(mark, {0.0f, 0.0f, 0.0f, 0.3f}, 12).raycastTarget = false;
    b.Label(mark, "Text", "Claimed", 24.0f, Vec4(1.0f));
    mark.SetActive(false);
    t.claimedMark = &mark;
  }

  GameObject& status = b.Box(card, "Status", {0.5f, 0.0f}, {0.0f, 190.0f}, {style.size.x - 80.0f, 50.0f});
  rewards.statusText = &b.Label(status, "Text", "", 32.0f, {0.85f, 0.88f, 0.95f, 1.0f});
  Button& claim = b.Action(card, "Claim", "Claim", {-200.0f, 80.0f}, style.claim);
  Button& close = b.Action(card, "Close", "Close", {200.0f, 80.0f}, style.close);
  rewards.claimButton = &claim;
  rewards.closeButton = &close;
  claim.onClick.AddListener([&rewards] { rewards.Claim(); });
  close.onClick.AddListener([&rewards] { rewards.Close(); });
  return rewards;
}

}  // namespace ks
