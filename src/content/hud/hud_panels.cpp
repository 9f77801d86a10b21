// The passenger panel, the VIP notice, the gas and service station offers and the coin store.
// Station panels open while the taxi stands at a station, so they keep clear of the controls
// and take no presses outside their card; the passenger panel and the store hold the drive.
#include <string>

#include "content/hud/hud_art.h"
#include "content/hud/hud_parts.h"
#include "content/hud/store_screen.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/drive/client_panel.h"

namespace ks::hud {

namespace {

// A card standing above the dashboard, hidden at first; no backdrop.
GameObject& StationCard(Kit& kit, GameObject& canvas, const std::string& name, Vec2 size, Vec4 accent) {
  // The holder is what gets shown and hidden; the visible card is its first child. Callers reach
  // it with children()[0], so nothing may be added to the holder before the card.
  GameObject& holder = kit.Box(canvas, name, {{0.5f, 0.5f}, {0, 90}, size});
  GameObject& card = kit.Stretched(holder, "Card");
  kit.Paint(card, kit.Rounded(32), kCard);
  // The strip's width comes from `size`, not from the card, because the card is stretched and has
  // no fixed width of its own: 860 gives 796.
  GameObject& strip = kit.Box(card, "Accent", {{0.5f, 1}, {0, -14}, {size.x - 64, 10}, {0.5f, 1}});
  kit.Paint(strip, kit.Rounded(5), accent).raycastTarget = false;
  holder.SetActive(false);
  return holder;
}

Button& CloseButton(Kit& kit, GameObject& card) {
  // With its pivot on its own top right corner and an offset of 18, the button sticks out of the
  // card by 18 both ways. The empty sprite means no icon, so each caller follows up with Cross.
  return kit.RoundButton(card, "Close", {{1, 1}, {18, 18}, {84, 84}, {1, 1}}, {}, kRed);
}

// A close button's cross, drawn from two turned bars.
void Cross(Kit& kit, Button& close) {
  for (float turn : {45.0f, -45.0f}) {
    GameObject& bar = kit.Box(close.gameObject(), "Bar", {{0.5f, 0.5f}, {0, 0}, {44, 9}});
    // The bars take no presses, so a tap on the cross still lands on the button's disc.
    kit.Paint(bar, kit.Rounded(4), kWhite).raycastTarget = false;
    bar.transform().SetLocalEulerAngles({0, 0, turn});
  }
}

// Pay-with-coins and watch-a-video buttons side by side, and the price label on the first.
void OfferButtons(Kit& kit, GameObject& card, Ref<Button>& coins, Ref<Button>& video, Ref<Text>& price) {
  // The two buttons are 300 wide and centred at -170 and 170, which leaves a gap of 40 between
  // them. The "-20" is starting text; the label is handed back through `price` so that it can be
  // changed.
  coins = &kit.TextButton(card, "PayCoins", {{0.5f, 0}, {-170, 40}, {300, 100}, {0.5f, 0}}, "-20", kAmber,
                          kit.Icon(UiIcon::Coin));
  // TextButton creates the label last, after the lip and any icon, so back() is the label. Adding
  // another child to the button before this line would break the lookup.
  price = coins->gameObject().children().back()->GetComponent<Text>();
  // TextButton makes its label and icon white; on amber they are changed to the dark ink.
  price->color = kInk;
  // Without a UI service there are no icons to draw, and no icon child.
  for (const auto& child : coins->gameObject().children())
    if (child->name == "Icon")
      if (auto* icon = child->GetComponent<Image>()) icon->color = kInk;
  video = &kit.TextButton(card, "WatchVideo", {{0.5f, 0}, {170, 40}, {300, 100}, {0.5f, 0}}, "Free", kViolet,
                          PaintVideoBadge());
}

}  // namespace

void BuildPanels(Kit& kit, GameObject& canvas, DriveHud& hud) {
  // The passenger panel.
  GameObject& panel = kit.Screen(canvas, "ClientPanel");
  hud.ClientPanel = &panel;
  GameObject& card = kit.Card(panel, "Card", {920, 620}, kAmber);
  kit.Title(card, "New Passenger", kAmber);
  hud.clientNameText =
      &kit.LabelAt(card, "ClientName", {{0.5f, 1}, {0, -140}, {820, 80}, {0.5f, 1}}, "Passenger", 64, kWhite);
  hud.clientTypeText =
      &kit.LabelAt(card, "ClientType", {{0.5f, 1}, {0, -220}, {820, 50}, {0.5f, 1}}, "Regular", 38, kMuted);
  hud.destinationText =
      &kit.LabelAt(card, "Destination", {{0.5f, 1}, {0, -278}, {820, 50}, {0.5f, 1}}, "", 34, {0.6f, 0.85f, 1.0f, 1});
  auto badge = [&](const char* name, const char* text, Vec4 color) -> GameObject& {
    GameObject& b = kit.Box(card, name, {{0.5f, 1}, {0, -350}, {680, 70}, {0.5f, 1}});
    kit.Paint(b, kit.Rounded(35), color).raycastTarget = false;
    kit.Label(b, "Text", text, 34, kWhite);
    b.SetActive(false);
    return b;
  };
  hud.redlightBadge = &badge("RedLightBadge", "Minds red lights: stop at every signal", kRed);
  hud.overspeedBadge = &badge("OverspeedBadge", "No speeding: keep under 70 km/h", {0.93f, 0.45f, 0.08f, 1});
  hud.clientPanelOkButton =
      &kit.TextButton(card, "OK", {{0.5f, 0}, {0, 44}, {360, 104}, {0.5f, 0}}, "Let's go!", kGreen);
  auto& client = panel.AddComponent<ClientPanel>();
  client.redlight = hud.redlightBadge;
  client.Overspeed = hud.overspeedBadge;
  client.clientName = hud.clientNameText;
  client.clientType = hud.clientTypeText;
  client.destination = hud.destinationText;
  hud.clientPanel = &client;

  // VIP passenger, wrong taxi.
  GameObject& vip = StationCard(kit, canvas, "VipCarPanel", {860, 400}, {0.85f, 0.65f, 0.2f, 1});
  GameObject& vipCard = *vip.children()[0];
  kit.IconAt(vipCard, "Star", {{0.5f, 1}, {0, -44}, {80, 80}, {0.5f, 1}}, kit.Icon(UiIcon::Star), kAmber);
  kit.LabelAt(vipCard, "Title", {{0.5f, 1}, {0, -130}, {780, 64}, {0.5f, 1}}, "VIP passenger", 52, kAmber);
  Text& vipText = kit.LabelAt(
      vipCard, "Text", {{0.5f, 0}, {0, 40}, {760, 150}, {0.5f, 0}},
      "This passenger rides only in a VIP car. Pick one of the VIP cars (6 to 11) in the garage.", 34, kWhite);
  vipText.lineSpacing = 1.1f;
  hud.VipCarPanel = &vip;
  hud.vipCloseButton = &CloseButton(kit, vipCard);
  Cross(kit, *hud.vipCloseButton);

  // Gas station.
  GameObject& fuel = StationCard(kit, canvas, "FuelPanel", {820, 400}, kAmber);
  GameObject& fuelCard = *fuel.children()[0];
  kit.IconAt(fuelCard, "Pump", {{0.5f, 1}, {-250, -50}, {72, 72}, {0.5f, 1}}, kit.Icon(UiIcon::FuelPump), kAmber);
  kit.LabelAt(fuelCard, "Title", {{0.5f, 1}, {30, -50}, {520, 72}, {0.5f, 1}}, "Fill the tank?", 52, kWhite);
  kit.LabelAt(fuelCard, "Text", {{0.5f, 1}, {0, -136}, {740, 50}, {0.5f, 1}}, "Pay with coins or watch a short video.",
              32, kMuted);
  OfferButtons(kit, fuelCard, hud.fuelOnCoinsButton, hud.fuelVideoButton, hud.fuelPrice);
  hud.fuelCloseButton = &CloseButton(kit, fuelCard);
  Cross(kit, *hud.fuelCloseButton);
  hud.FuelPanel = &fuel;

  GameObject& full = StationCard(kit, canvas, "FullFuelPanel", {760, 300}, kGreen);
  GameObject& fullCard = *full.children()[0];
  kit.IconAt(fullCard, "Pump", {{0.5f, 0.5f}, {-250, 0}, {80, 80}}, kit.Icon(UiIcon::FuelPump), kGreen);
  kit.LabelAt(fullCard, "Text", {{0.5f, 0.5f}, {50, 0}, {520, 140}}, "Your tank is already full.", 44, kWhite);
  hud.fullFuelCloseButton = &CloseButton(kit, fullCard);
  Cross(kit, *hud.fullFuelCloseButton);
  hud.FullFuelPanel = &full;

  // Service station.
  GameObject& repair = StationCard(kit, canvas, "DemagePanel", {820, 400}, kBlue);
  GameObject& repairCard = *repair.children()[0];
  kit.IconAt(repairCard, "Spanner", {{0.5f, 1}, {-250, -50}, {72, 72}, {0.5f, 1}}, kit.Icon(UiIcon::Spanner),
             {0.5f, 0.75f, 1.0f, 1});
  kit.LabelAt(repairCard, "Title", {{0.5f, 1}, {30, -50}, {520, 72}, {0.5f, 1}}, "Repair the car?", 52, kWhite);
  kit.LabelAt(repairCard, "Text", {{0.5f, 1}, {0, -136}, {740, 50}, {0.5f, 1}},
              "Pay with coins or watch a short video.", 32, kMuted);
  OfferButtons(kit, repairCard, hud.repairOnCoinsButton, hud.repairVideoButton, hud.repairPrice);
  hud.repairCloseButton = &CloseButton(kit, repairCard);
  Cross(kit, *hud.repairCloseButton);
  hud.DemagePanel = &repair;

  GameObject& fine = StationCard(kit, canvas, "CarUptoDatePanel", {760, 300}, kGreen);
  GameObject& fineCard = *fine.children()[0];
  kit.IconAt(fineCard, "Spanner", {{0.5f, 0.5f}, {-250, 0}, {80, 80}}, kit.Icon(UiIcon::Spanner), kGreen);
  kit.LabelAt(fineCard, "Text", {{0.5f, 0.5f}, {50, 0}, {520, 140}}, "Your car needs no repair.", 44, kWhite);
  hud.upToDateCloseButton = &CloseButton(kit, fineCard);
  Cross(kit, *hud.upToDateCloseButton);
  hud.CarUptoDatePanel = &fine;

  // The coin store, opened when the coins fall short (the drive has no header balance).
  const StoreScreen store = BuildStoreScreen(kit, canvas, {});
  hud.storeCloseButton = store.close;
  hud.StorePanel = store.screen;
}

}  // namespace ks::hud
