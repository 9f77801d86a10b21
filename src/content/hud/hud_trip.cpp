// What a trip shows while driving: the taxi meter, the coin and XP pop-ups, the passenger's
// mood, the stop-to-board ring, the clocks and the traffic notices. All hidden at first.
#include <string>

#include "content/hud/hud_art.h"
#include "content/hud/hud_parts.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace ks::hud {

namespace {

// A pop-up: child 0 its icon, child 1 its label (the drive flashes the label alone).
GameObject& PopUp(Kit& kit, GameObject& parent, const std::string& name, float y, const Sprite& icon, Vec4 accent) {
  GameObject& o = kit.Box(parent, name, {{1, 1}, {-36, y}, {240, 76}, {1, 1}});
  kit.Paint(o, kit.Rounded(38), kGlass).raycastTarget = false;
  kit.IconAt(o, "Icon", {{0, 0.5f}, {44, 0}, {52, 52}}, icon, accent);
  kit.LabelAt(o, "Label", {{0, 0.5f}, {84, 0}, {140, 76}, {0, 0.5f}}, "+0", 42, accent, TextAnchor::MiddleLeft);
  o.SetActive(false);
  return o;
}

// A traffic notice: a bold card that appears under the notice parent for a moment.
Template Notice(const std::string& name, const std::string& text, Vec4 color) {
  return {name, [text, color](GameObject& root) {
            Kit kit(root.engine());
            root.AddComponent<RectTransform>().SetAnchor({0.5f, 0.5f}).SetSize({620, 120});
            kit.Paint(root, kit.Rounded(30), color).raycastTarget = false;
            GameObject& rim = kit.Stretched(root, "Rim", 8);
            kit.Paint(rim, kit.Rounded(24), {1, 1, 1, 0.16f}).raycastTarget = false;
            Text& t = kit.Label(root, "Text", text, 62, kWhite);
            t.wrap = false;
          }};
}

}  // namespace

void BuildTripDisplays(Kit& kit, GameObject& canvas, DriveHud& hud) {
  // Taxi meter: amber digits on a black window, as on a real cab.
  GameObject& meter = kit.Box(canvas, "FairObject", {{0, 1}, {36, -32}, {380, 132}, {0, 1}});
  kit.Paint(meter, kit.Rounded(26), {0.12f, 0.12f, 0.14f, 0.96f}).raycastTarget = false;
  kit.LabelAt(meter, "Caption", {{0, 1}, {22, -12}, {200, 34}, {0, 1}}, "FARE", 28, kAmber, TextAnchor::MiddleLeft);
  kit.IconAt(meter, "Coin", {{1, 1}, {-20, -12}, {34, 34}, {1, 1}}, kit.Icon(UiIcon::Coin), kAmber);
  GameObject& window = kit.Box(meter, "Window", {{0.5f, 0}, {0, 14}, {344, 72}, {0.5f, 0}});
  kit.Paint(window, kit.Rounded(12), {0.02f, 0.02f, 0.02f, 1}).raycastTarget = false;
  hud.FairText = &kit.Label(window, "FairText", "0", 58, {1.0f, 0.62f, 0.1f, 1}, TextAnchor::MiddleRight);
  hud.FairText->gameObject().GetComponent<RectTransform>()->Stretch({16, 0}, {-18, 0});
  meter.SetActive(false);
  hud.FairObject = &meter;

  // Passenger's mood, under the meter (the top middle belongs to the clocks).
  GameObject& mood = kit.Box(canvas, "SmilyObj", {{0, 1}, {36, -178}, {300, 118}, {0, 1}});
  kit.Paint(mood, kit.Rounded(26), kGlass).raycastTarget = false;
  GameObject& face = kit.Box(mood, "SmilieImgGameplay", {{0, 0.5f}, {70, 0}, {100, 100}});
  hud.SmilieImgGameplay = &kit.Paint(face, hud.smilies.at(0), kWhite);
  hud.SmilieImgGameplay->raycastTarget = false;
  kit.LabelAt(mood, "Caption", {{0, 1}, {134, -16}, {160, 30}, {0, 1}}, "RIDE", 24, kMuted, TextAnchor::MiddleLeft);
  hud.EmojiMode = &kit.LabelAt(mood, "EmojiMode", {{0, 0}, {134, 18}, {160, 60}, {0, 0}}, "Happy", 40, kWhite,
                               TextAnchor::MiddleLeft);
  mood.SetActive(false);
  hud.SmilyObj = &mood;

  hud.Coins = &PopUp(kit, canvas, "Coins", -160, kit.Icon(UiIcon::Coin), kAmber);
  hud.XP = &PopUp(kit, canvas, "XP", -248, kit.Icon(UiIcon::Star), {0.45f, 0.85f, 1.0f, 1});

  // Level timer: the text's parent is the display the timer shows and hides.
  GameObject& timer = kit.Box(canvas, "TimerDisplay", {{0.5f, 1}, {0, -32}, {280, 96}, {0.5f, 1}});
  kit.Paint(timer, kit.Rounded(30), kGlass).raycastTarget = false;
  kit.IconAt(timer, "Clock", {{0, 0.5f}, {48, 0}, {50, 50}}, kit.Ring(0.22f), kAmber);
  kit.IconAt(timer, "Hand", {{0, 0.5f}, {48, 6}, {6, 20}}, {}, kAmber);
  hud.timerText = &kit.LabelAt(timer, "Time", {{0, 0.5f}, {86, 0}, {180, 96}, {0, 0.5f}}, "0 : 00", 56, kWhite,
                               TextAnchor::MiddleLeft);
  timer.SetActive(false);

  GameObject& delivered = kit.Box(canvas, "DeliveredNotice", {{0.5f, 1}, {0, -146}, {560, 76}, {0.5f, 1}});
  kit.Paint(delivered, kit.Rounded(38), {kGreen.r, kGreen.g, kGreen.b, 0.94f}).raycastTarget = false;
  hud.deliveredText = &kit.Label(delivered, "Text", "Delivered 0 of 0", 40, kWhite);
  delivered.SetActive(false);
  hud.deliveredNotice = &delivered;

  // Stop-to-board: the amber ring fills while the taxi stands still beside the passenger.
  GameObject& stop = kit.Box(canvas, "ParkingIndicator", {{0.5f, 0}, {0, 270}, {200, 200}, {0.5f, 0}});
  Image& ring = kit.Paint(stop, kit.Ring(0.2f), kAmber);
  ring.type = Image::Type::Filled;
  ring.fillMethod = Image::FillMethod::Radial360;
  ring.fillOrigin = Image::kRadialTop;
  ring.fillAmount = 0.0f;
  ring.raycastTarget = false;
  GameObject& sign = kit.Box(stop, "Sign", {{0.5f, 0.5f}, {0, 0}, {150, 150}});
  kit.Paint(sign, kit.Disc(), {0.12f, 0.3f, 0.75f, 0.95f}).raycastTarget = false;
  kit.LabelAt(sign, "P", {{0.5f, 0.5f}, {0, 14}, {150, 90}}, "P", 84, kWhite);
  kit.LabelAt(sign, "Stop", {{0.5f, 0.5f}, {0, -40}, {150, 40}}, "STOP", 28, kWhite);
  stop.SetActive(false);
  hud.parkingImg = &ring;

  hud.redLightParent = &kit.Box(canvas, "RedLightParent", {{0.5f, 0.5f}, {0, 120}, {640, 130}});
  hud.redlight = Notice("RedLight", "Red light!", kRed);
  hud.redLightPanelty = Notice("RedLightFine", "Red light! -20", {0.72f, 0.1f, 0.14f, 1});
  hud.crashedPrefab = Notice("Crash", "Crash! -10", {0.93f, 0.45f, 0.08f, 1});
  hud.SpeedPrefab = Notice("Speeding", "Speeding! -20", {0.55f, 0.22f, 0.86f, 1});
}

}  // namespace ks::hud
