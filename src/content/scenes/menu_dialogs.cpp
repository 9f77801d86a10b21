// The menu's dialogs, on the canvas above the panels: quit, purchase, privacy, settings, the
// prize box (the store, the watch-videos tiers and the achievements have their own file).
#include <string>

#include "content/hud/hud_kit.h"
#include "content/scenes/menu_ui.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"

namespace ks::menu_ui_parts {

namespace {

using namespace hud;

struct Dialog {
  GameObject* screen;
  GameObject* card;
};

Dialog MakeDialog(Kit& kit, GameObject& canvas, const char* name, Vec2 size, Vec4 accent, const std::string& title,
                  const std::string& body) {
  GameObject& screen = kit.Screen(canvas, name);
  GameObject& card = kit.Card(screen, "Card", size, accent);
  kit.Title(card, title);
  if (!body.empty())
    kit.LabelAt(card, "Body", {{0.5f, 0.5f}, {0.0f, 30.0f}, {size.x - 120.0f, size.y - 330.0f}}, body, 34.0f, kMuted);
  return {&screen, &card};
}

Button& Action(Kit& kit, GameObject& card, const char* name, const std::string& text, float x, Vec4 colour,
               float width = 420.0f) {
  return kit.TextButton(card, name, {{0.5f, 0.0f}, {x, 90.0f}, {width, 100.0f}}, text, colour);
}

// A switch of the settings panel: child 0 its off look, child 1 its on look, each a button.
GameObject& Switch(Kit& kit, GameObject& card, const char* name, const std::string& what, float y, Ref<Button>* off,
                   Ref<Button>* on) {
  GameObject& sw = kit.Box(card, name, {{0.5f, 0.5f}, {0.0f, y}, {760.0f, 100.0f}});
  *off = &kit.TextButton(sw, "Off", {{0.5f, 0.5f}, {0.0f, 0.0f}, {760.0f, 100.0f}}, what + ": Off", kGrey);
  *on = &kit.TextButton(sw, "On", {{0.5f, 0.5f}, {0.0f, 0.0f}, {760.0f, 100.0f}}, what + ": On", kGreen);
  return sw;
}

}  // namespace

void BuildDialogs(Engine& engine, MenuUi& ui) {
  Kit kit(engine);
  GameObject& canvas = *ui.dialogCanvasObject;

  Dialog settings = MakeDialog(kit, canvas, "SettingsPanel", {1000.0f, 640.0f}, kGrey, "Settings", "");
  ui.settingsPanel = settings.screen;
  ui.soundSwitch =
      &Switch(kit, *settings.card, "soundPannel", "Sound effects", 90.0f, &ui.soundOffLook, &ui.soundOnLook);
  ui.musicSwitch = &Switch(kit, *settings.card, "musicPannel", "Music", -40.0f, &ui.musicOffLook, &ui.musicOnLook);
  ui.settingsClose = &Action(kit, *settings.card, "Close", "Close", 0.0f, kBlue);

  BuildRewardDialogs(engine, ui);

  Dialog privacy = MakeDialog(kit, canvas, "PrivacyPanel", {1200.0f, 640.0f}, kBlue, "Privacy",
                              "You accepted the privacy policy when you first played. You can read it again, or take "
                              "your consent back: the game then quits and asks again next time.");
  ui.privacyPanel = privacy.screen;
  ui.privacyLink = &Action(kit, *privacy.card, "PrivacyPolicyLink", "Read the privacy policy", -380.0f, kBlue, 360.0f);
  ui.privacyDecline = &Action(kit, *privacy.card, "DeclinePolicy", "Decline and quit", 0.0f, kRed, 360.0f);
  ui.privacyClose = &Action(kit, *privacy.card, "Close", "Close", 380.0f, kGrey, 360.0f);

  Dialog purchase = MakeDialog(kit, canvas, "purchasedialog", {1000.0f, 560.0f}, kAmber, "Unlock", "");
  ui.purchaseDialog = purchase.screen;
  ui.purchaseText =
      &kit.LabelAt(*purchase.card, "Price", {{0.5f, 0.5f}, {0.0f, 20.0f}, {880.0f, 160.0f}}, "", 40.0f, kWhite);
  ui.purchaseBuy = &Action(kit, *purchase.card, "Buy", "Buy", -230.0f, kGreen);
  ui.purchaseCancel = &Action(kit, *purchase.card, "Cancel", "Cancel", 230.0f, kGrey);

  Dialog prize = MakeDialog(kit, canvas, "PrizeBox", {1000.0f, 520.0f}, kGreen, "Daily prize", "");
  ui.prizeBox = prize.screen;
  ui.prizeText = &kit.LabelAt(*prize.card, "Text", {{0.5f, 0.5f}, {0.0f, 20.0f}, {880.0f, 140.0f}}, "", 44.0f, kAmber);
  ui.prizeOk = &Action(kit, *prize.card, "OK", "OK", 0.0f, kGreen);

  GameObject& calendar = kit.Stretched(canvas, "Calendar");
  ui.calendarPlace = &calendar;

  Dialog quit = MakeDialog(kit, canvas, "exitPannel", {900.0f, 480.0f}, kRed, "Quit Kerbside?", "");
  ui.quitPanel = quit.screen;
  ui.quitYes = &Action(kit, *quit.card, "Yes", "Yes", -220.0f, kRed, 380.0f);
  ui.quitNo = &Action(kit, *quit.card, "No", "No", 220.0f, kGreen, 380.0f);
}

}  // namespace ks::menu_ui_parts
