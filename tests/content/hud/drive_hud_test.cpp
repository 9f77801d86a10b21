// The drive's interface as the drive controller expects to find it: every handle made, the
// structural rules the controller relies on (grandchild objective text, pop-up labels at child
// 1, the timer's display as its text's parent), screens hidden, and six bound layouts.
#include "content/hud/drive_hud.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/drive/client_panel.h"
#include "game/drive/pause_script.h"
#include "game/frontend/controls_type.h"
#include "game/frontend/set_controls.h"
#include "packages/vehicle/mobile_buttons.h"
#include "packages/vehicle/on_screen_pedal.h"
#include "packages/vehicle/on_screen_wheel.h"

namespace ks {
namespace {

// The order of the members matters, since C++ initialises them as declared: the interface system
// is installed on a finished engine, and the HUD is built after both. They are destroyed in
// reverse, so the handles in hud go before the engine they came from.
struct HudRig {
  Engine engine;
  UiSystem& ui = InstallUi(engine);
  DriveHud hud = BuildDriveHud(engine);
};

TEST(DriveHud, MakesEveryHandle) {
  HudRig r;
  const DriveHud& h = r.hud;
  const std::vector<std::pair<const char*, bool>> handles = {
      {"canvasObject", bool(h.canvasObject)},
      {"_canvas", bool(h._canvas)},
      {"gpButtons", bool(h.gpButtons)},
      {"rccButtons", bool(h.rccButtons)},
      {"controlsType", bool(h.controlsType)},
      {"mobileButtons", bool(h.mobileButtons)},
      {"pauseButton", bool(h.pauseButton)},
      {"hornButton", bool(h.hornButton)},
      {"objectiveAgainButton", bool(h.objectiveAgainButton)},
      {"mapButton", bool(h.mapButton)},
      {"FairObject", bool(h.FairObject)},
      {"FairText", bool(h.FairText)},
      {"Coins", bool(h.Coins)},
      {"XP", bool(h.XP)},
      {"SmilyObj", bool(h.SmilyObj)},
      {"EmojiMode", bool(h.EmojiMode)},
      {"SmilieImgGameplay", bool(h.SmilieImgGameplay)},
      {"parkingImg", bool(h.parkingImg)},
      {"timerText", bool(h.timerText)},
      {"deliveredNotice", bool(h.deliveredNotice)},
      {"deliveredText", bool(h.deliveredText)},
      {"speedText", bool(h.speedText)},
      {"speedUnitText", bool(h.speedUnitText)},
      {"gearText", bool(h.gearText)},
      {"fuelNeedle", bool(h.fuelNeedle)},
      {"DamageArrow", bool(h.DamageArrow)},
      {"redLightParent", bool(h.redLightParent)},
      {"redlight", bool(h.redlight)},
      {"redLightPanelty", bool(h.redLightPanelty)},
      {"crashedPrefab", bool(h.crashedPrefab)},
      {"SpeedPrefab", bool(h.SpeedPrefab)},
      {"levelfailScreen", bool(h.levelfailScreen)},
      {"levelcompleteScreen", bool(h.levelcompleteScreen)},
      {"pauseScreen", bool(h.pauseScreen)},
      {"objectiveScreen", bool(h.objectiveScreen)},
      {"rateScreen", bool(h.rateScreen)},
      {"objectiveText", bool(h.objectiveText)},
      {"LevelCompleteCoinsText", bool(h.LevelCompleteCoinsText)},
      {"DistanceTraveledText", bool(h.DistanceTraveledText)},
      {"RideQualityText", bool(h.RideQualityText)},
      {"XpText", bool(h.XpText)},
      {"LevelCompleteTotalCoinsText", bool(h.LevelCompleteTotalCoinsText)},
      {"completeTourText", bool(h.completeTourText)},
      {"SmilieImg", bool(h.SmilieImg)},
      {"DoubleRewardBtn", bool(h.DoubleRewardBtn)},
      {"pauseScript", bool(h.pauseScript)},
      {"GraphicsText", bool(h.GraphicsText)},
      {"soundSlider", bool(h.soundSlider)},
      {"ClientPanel", bool(h.ClientPanel)},
      {"clientPanel", bool(h.clientPanel)},
      {"redlightBadge", bool(h.redlightBadge)},
      {"overspeedBadge", bool(h.overspeedBadge)},
      {"clientNameText", bool(h.clientNameText)},
      {"clientTypeText", bool(h.clientTypeText)},
      {"destinationText", bool(h.destinationText)},
      {"VipCarPanel", bool(h.VipCarPanel)},
      {"FuelPanel", bool(h.FuelPanel)},
      {"FullFuelPanel", bool(h.FullFuelPanel)},
      {"DemagePanel", bool(h.DemagePanel)},
      {"CarUptoDatePanel", bool(h.CarUptoDatePanel)},
      {"StorePanel", bool(h.StorePanel)},
      {"fuelPrice", bool(h.fuelPrice)},
      {"repairPrice", bool(h.repairPrice)},
      {"loading", bool(h.loading)},
      {"LoadingatStart", bool(h.LoadingatStart)},
      {"resumeButton", bool(h.resumeButton)},
      {"continueButton", bool(h.continueButton)},
      {"doubleRewardButton", bool(h.doubleRewardButton)},
      {"rateButton", bool(h.rateButton)},
      {"notNowButton", bool(h.notNowButton)},
      {"showRateButton", bool(h.showRateButton)},
      {"clientPanelOkButton", bool(h.clientPanelOkButton)},
      {"objectiveOkButton", bool(h.objectiveOkButton)},
      {"vipCloseButton", bool(h.vipCloseButton)},
      {"fuelOnCoinsButton", bool(h.fuelOnCoinsButton)},
      {"fuelVideoButton", bool(h.fuelVideoButton)},
      {"fuelCloseButton", bool(h.fuelCloseButton)},
      {"fullFuelCloseButton", bool(h.fullFuelCloseButton)},
      {"repairOnCoinsButton", bool(h.repairOnCoinsButton)},
      {"repairVideoButton", bool(h.repairVideoButton)},
      {"repairCloseButton", bool(h.repairCloseButton)},
      {"upToDateCloseButton", bool(h.upToDateCloseButton)},
      {"storeCloseButton", bool(h.storeCloseButton)},
      {"qualityUpButton", bool(h.qualityUpButton)},
      {"qualityDownButton", bool(h.qualityDownButton)},
      {"nextControlsButton", bool(h.nextControlsButton)},
      {"previousControlsButton", bool(h.previousControlsButton)},
      {"dashboard", bool(h.dashboard)},
      {"toast", bool(h.toast)},
  };
  for (const auto& [name, made] : handles) EXPECT_TRUE(made) << name;
  EXPECT_EQ(h.DoubleRewardBtn.get(), h.doubleRewardButton.get());
  EXPECT_EQ(h.canvasObject->name, "GamePlayCanvas");
  EXPECT_NE(h.canvasObject->GetComponent<CanvasScaler>(), nullptr);
  // Restart and Home sit on the trip-complete, failed and pause screens.
  EXPECT_EQ(h.restartButtons.size(), 3u);
  EXPECT_EQ(h.homeButtons.size(), 3u);
  for (const auto& b : h.restartButtons) EXPECT_TRUE(b);
  for (const auto& b : h.homeButtons) EXPECT_TRUE(b);
  ASSERT_EQ(h.smilies.size(), 4u);
  for (const Sprite& s : h.smilies) EXPECT_TRUE(s);
  ASSERT_EQ(h.controlPreviews.size(), 6u);
}

TEST(DriveHud, KeepsTheShapesTheControllerReliesOn) {
  HudRig r;
  const DriveHud& h = r.hud;
  // The objective text is the screen's first grandchild.
  GameObject& card = *h.objectiveScreen->children().at(0);
  // Two steps are pinned here: the card is the first child of the screen, and the text is the
  // first child of the card. Putting another object in front of either one would break a look-up
  // that goes by position.
  EXPECT_EQ(card.children().at(0).get(), &h.objectiveText->gameObject());
  EXPECT_EQ(card.children().at(0)->GetComponent<Text>(), h.objectiveText.get());
  // Each pop-up's label is its child 1, a text.
  for (const Ref<GameObject>& popUp : {h.Coins, h.XP}) {
    SCOPED_TRACE(popUp->name);
    // Indexing with [1] on the next line is unchecked, so the count has to be asserted first;
    // ASSERT leaves the test if a pop-up has fewer than two children.
    ASSERT_GE(popUp->children().size(), 2u);
    EXPECT_NE(popUp->children()[1]->GetComponent<Text>(), nullptr);
  }
  // The timer's display is its text's parent, a display of its own (not the canvas).
  GameObject* display = h.timerText->gameObject().parent();
  ASSERT_NE(display, nullptr);
  // The timer is hidden through this parent object. If the text sat directly on the canvas, hiding
  // its parent would take the whole interface with it.
  EXPECT_NE(display, h.canvasObject.get());
  // The stop-to-board indicator is an image fill; its object is what the taxi shows and hides.
  EXPECT_EQ(h.parkingImg->type, Image::Type::Filled);
  // The price labels are texts on their pay-with-coins buttons.
  EXPECT_EQ(h.fuelPrice->gameObject().parent(), &h.fuelOnCoinsButton->gameObject());
  EXPECT_EQ(h.repairPrice->gameObject().parent(), &h.repairOnCoinsButton->gameObject());
  // The passenger panel's component points at the panel's own badges and labels.
  EXPECT_EQ(h.clientPanel->redlight.get(), h.redlightBadge.get());
  EXPECT_EQ(h.clientPanel->Overspeed.get(), h.overspeedBadge.get());
  EXPECT_EQ(h.clientPanel->clientName.get(), h.clientNameText.get());
  EXPECT_EQ(h.clientPanel->clientType.get(), h.clientTypeText.get());
  // The two names differ only in the case of their first letter: clientPanel is the component and
  // ClientPanel is the object that carries it.
  EXPECT_EQ(&h.clientPanel->gameObject(), h.ClientPanel.get());
  // The pause settings drive the same previews, label, slider and controls area.
  EXPECT_EQ(&h.pauseScript->gameObject(), h.pauseScreen.get());
  EXPECT_EQ(h.pauseScript->GraphicsText.get(), h.GraphicsText.get());
  EXPECT_EQ(h.pauseScript->soundSlider.get(), h.soundSlider.get());
  EXPECT_EQ(h.pauseScript->controlsType.get(), h.controlsType.get());
  // This compares the two lists element by element, so the previews must also be in the same
  // order.
  EXPECT_EQ(h.pauseScript->Controls, h.controlPreviews);
}

TEST(DriveHud, StartsWithScreensHiddenAndTheStartOverlayShown) {
  HudRig r;
  const DriveHud& h = r.hud;
  const std::vector<std::pair<const char*, GameObject*>> hidden = {
      {"levelfailScreen", h.levelfailScreen.get()},
      {"levelcompleteScreen", h.levelcompleteScreen.get()},
      {"pauseScreen", h.pauseScreen.get()},
      {"objectiveScreen", h.objectiveScreen.get()},
      {"rateScreen", h.rateScreen.get()},
      {"ClientPanel", h.ClientPanel.get()},
      {"VipCarPanel", h.VipCarPanel.get()},
      {"FuelPanel", h.FuelPanel.get()},
      {"FullFuelPanel", h.FullFuelPanel.get()},
      {"DemagePanel", h.DemagePanel.get()},
      {"CarUptoDatePanel", h.CarUptoDatePanel.get()},
      {"StorePanel", h.StorePanel.get()},
      {"loading", h.loading.get()},
      {"FairObject", h.FairObject.get()},
      {"Coins", h.Coins.get()},
      {"XP", h.XP.get()},
      {"SmilyObj", h.SmilyObj.get()},
      {"parking indicator", &h.parkingImg->gameObject()},
      {"timer display", h.timerText->gameObject().parent()},
      {"deliveredNotice", h.deliveredNotice.get()},
  };
  for (const auto& [name, o] : hidden) EXPECT_FALSE(o->activeInHierarchy()) << name;
  EXPECT_TRUE(h.canvasObject->activeInHierarchy());
  EXPECT_TRUE(h.LoadingatStart->activeInHierarchy());
  EXPECT_TRUE(h.gpButtons->activeInHierarchy());
  EXPECT_TRUE(h.rccButtons->activeInHierarchy());
}

TEST(DriveHud, SixLayoutsEachBindTheirOwnControls) {
  HudRig r;
  const DriveHud& h = r.hud;
  // Both counts are asserted up front because the loop indexes both lists from 0 to 5.
  ASSERT_EQ(h.controlsType->Controls.size(), 6u);
  ASSERT_EQ(h.layouts.size(), 6u);
  // The button binding and the layout choice are two components on one object, the controls area
  // itself.
  EXPECT_EQ(&h.mobileButtons->gameObject(), h.rccButtons.get());
  EXPECT_EQ(&h.controlsType->gameObject(), h.rccButtons.get());
  // What each layout carries: arrows (0, 1), the wheel (2, 3), pedals only (4, 5).
  const bool arrows[6] = {true, true, false, false, false, false};
  // Both tables are indexed by layout. Layout 2, for example, expects no arrows but a wheel, and
  // layout 5 expects neither, which leaves it with gas and brake alone.
  const bool wheel[6] = {false, false, true, true, false, false};
  // Collects the address of each pedal met so far. An insert reports false in its second value
  // when the address is already there, so a pedal shared by two layouts fails at the second one;
  // six layouts with two pedals each should leave twelve addresses.
  std::set<const void*> controls;
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const SetControls* set = h.layouts[i].get();
    ASSERT_NE(set, nullptr);
    // Entry i in layouts and entry i in the controls area must be the same object, because the two
    // lists are used side by side with one index.
    EXPECT_EQ(&set->gameObject(), h.controlsType->Controls[i].get());
    // All six layouts refer to the one shared button component, which is where the controls of the
    // chosen layout end up bound.
    EXPECT_EQ(set->rCC_MobileButtons.get(), h.mobileButtons.get());
    EXPECT_TRUE(set->gasButton);
    EXPECT_TRUE(set->brakeButton);
    EXPECT_EQ(bool(set->leftButton), arrows[i]);
    EXPECT_EQ(bool(set->rightButton), arrows[i]);
    EXPECT_EQ(bool(set->steeringWheel), wheel[i]);
    // Every control sits on its own layout and no two layouts share one.
    for (const void* c :
         {static_cast<const void*>(set->gasButton.get()), static_cast<const void*>(set->brakeButton.get())})
      EXPECT_TRUE(controls.insert(c).second);
    // The pedal is a direct child of its layout, so hiding the layout hides the pedal with it.
    EXPECT_EQ(set->gasButton->gameObject().parent(), &set->gameObject());
  }
  // The controls area shows exactly one layout (the stored choice, 0 on a new install) and that
  // layout's pedals are the ones bound.
  int shown = 0;
  // Counting the active layouts catches a second one left on, which the check on layout 0 alone
  // would miss.
  for (const auto& layout : h.controlsType->Controls) shown += layout->activeSelf() ? 1 : 0;
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(h.controlsType->Controls[0]->activeSelf());
  // Being visible is not enough: the shared component must hold the very pedal and arrow of layout
  // 0. The left arrow can be compared because layout 0 is one of the two that have arrows.
  EXPECT_EQ(h.mobileButtons->gas.get(), h.layouts[0]->gasButton.get());
  EXPECT_EQ(h.mobileButtons->left.get(), h.layouts[0]->leftButton.get());
}

TEST(DriveHud, AGasPedalPressReachesTheBoundControl) {
  HudRig r;
  r.ui.SetWindowSize(1920, 1080);
  vehicle::OnScreenPedal& gas = *r.hud.layouts[0]->gasButton;
  // Hide the start overlay, as the drive does once it has started.
  r.hud.LoadingatStart->SetActive(false);
  // The pedal's screen rectangle is read on the next line, so the layout has to be brought up to
  // date with the new window size first; otherwise the press could land where the pedal used to
  // be.
  r.ui.LayoutNow();
  const Vec2 c = gas.gameObject().GetComponent<RectTransform>()->screenRect().center();
  // The press goes through the interface system at a screen position rather than to the pedal
  // directly, so anything lying over the pedal's centre would make this fail.
  r.ui.InjectPointerDown(c.x, c.y);
  EXPECT_TRUE(gas.isPressed());
  r.ui.InjectPointerUp(c.x, c.y);
  EXPECT_FALSE(gas.isPressed());
}

TEST(DriveHud, NeedlesTurnWhereTheDriveSetsThem) {
  HudRig r;
  r.hud.LoadingatStart->SetActive(false);
  // The corners the canvas draws for a needle, as the drive leaves it at z degrees.
  auto corners = [&](GameObject& needle, float z) {
    // Both needles share a colour; mark this one for the look-up.
    const Vec4 mark{0.1f, 0.2f, needle.name.size() * 0.01f, 1.0f};
    // The marks differ only through the length of the needle's name, and the first needle keeps
    // its mark while the second is measured. The two names must therefore differ in length, or the
    // look-up would find eight corners instead of four.
    needle.GetComponent<Image>()->color = mark;
    needle.transform().SetLocalEulerAngles({0, 0, z});
    // The draw lists are collected anew on each call, after the angle is set, and the matching
    // positions are copied out. The corners at rest therefore stay as they were when the needle is
    // turned.
    std::vector<const UiDrawList*> lists;
    r.ui.CollectUiDrawLists(1920, 1080, lists);
    std::vector<Vec2> out;
    for (const UiDrawList* l : lists)
      for (const UiVertex& v : l->vertices)
        if (v.color == mark) out.push_back(v.position);
    return out;
  };
  // Each needle is paired with the angle of its far end, in degrees. Negative angles turn
  // clockwise on screen.
  for (const auto& [needle, full] : {std::pair{r.hud.fuelNeedle.get(), -135.0f}, {r.hud.DamageArrow.get(), -100.0f}}) {
    SCOPED_TRACE(needle->name);
    const std::vector<Vec2> rest = corners(*needle, 0.0f), turned = corners(*needle, full);
    // A needle is one quad. Four corners are needed because corners 0 and 2, which lie opposite
    // each other, are averaged to find the centre.
    ASSERT_EQ(rest.size(), 4u);
    ASSERT_EQ(turned.size(), 4u);
    // Turned about the gauge's centre: the top-left corner swings clockwise on screen (y down)
    // and stays as far from the centre.
    const Vec2 centre = (rest[0] + rest[2]) * 0.5f;
    const Vec2 a = rest[0] - centre, b = turned[0] - centre;
    // The sign flips because screen y points down, and the factor turns degrees into radians. For
    // -135 this gives about 2.356, with cosine -0.707 and sine 0.707. A top-left offset of (-10,
    // -10) then becomes about (14.1, 0): the corner swings round to directly right of the centre,
    // at the same distance from it.
    const float rad = -full * 0.01745329f;
    EXPECT_NEAR(b.x, a.x * std::cos(rad) - a.y * std::sin(rad), 0.05f);
    EXPECT_NEAR(b.y, a.x * std::sin(rad) + a.y * std::cos(rad), 0.05f);
  }
}

// Climbs the parent chain from the object itself, so an object counts as being under itself. A
// null object gives false, as does a chain that ends without meeting the root.
bool Under(const GameObject* o, const GameObject* root) {
  for (; o; o = o->parent())
    if (o == root) return true;
  return false;
}

TEST(DriveHud, AnOpenScreenKeepsThePadsFocusAndHandsTheDriveBack) {
  HudRig r;
  DriveHud& h = r.hud;
  h.LoadingatStart->SetActive(false);
  // Each screen is paired with the button that must take the focus when it opens. The failed
  // screen's button is entry 1 because the restart buttons are kept in the order trip complete,
  // failed, pause; changing that order breaks this pair.
  const std::vector<std::pair<Ref<GameObject>, Ref<Button>>> screens = {
      {h.pauseScreen, h.resumeButton},
      {h.levelfailScreen, h.restartButtons.at(1)},
      {h.levelcompleteScreen, h.continueButton},
      {h.ClientPanel, h.clientPanelOkButton},
  };
  for (const auto& [screen, first] : screens) {
    SCOPED_TRACE(screen->name);
    screen->SetActive(true);
    // The focus has to move as soon as the screen is switched on, before any layout pass. The
    // pause button behind it is checked only after one.
    EXPECT_EQ(r.ui.focused(), first.get());
    r.ui.LayoutNow();
    EXPECT_FALSE(h.pauseButton->IsInteractable());
    // However the pad moves, the focus stays on the screen.
    for (UiKey k : {UiKey::Up, UiKey::Up, UiKey::Right, UiKey::Right, UiKey::Down, UiKey::Down, UiKey::Left,
                    UiKey::Left, UiKey::Up}) {
      // Repeating a direction pushes the focus against the screen's edge, where it would be most
      // likely to slip out to the drive's own buttons.
      r.ui.InjectKey(k);
      // The next line dereferences the focused control, so losing the focus altogether has to end
      // the test here.
      ASSERT_NE(r.ui.focused(), nullptr);
      EXPECT_TRUE(Under(&r.ui.focused()->gameObject(), screen.get())) << r.ui.focused()->gameObject().name;
    }
    // The screen is closed before the next one opens, so each pass starts from the plain drive
    // with its pause button usable again.
    screen->SetActive(false);
    r.ui.LayoutNow();
    EXPECT_TRUE(h.pauseButton->IsInteractable());
  }
}

TEST(DriveHud, NoticesAreCardsWithTheirText) {
  HudRig r;
  // The table holds the addresses of the templates inside the rig, so the rig has to outlive it.
  const std::vector<std::pair<const Template*, std::string>> notices = {
      {&r.hud.redlight, "Red light!"},
      {&r.hud.redLightPanelty, "Red light! -20"},
      {&r.hud.crashedPrefab, "Crash! -10"},
      {&r.hud.SpeedPrefab, "Speeding! -20"},
  };
  for (const auto& [notice, text] : notices) {
    // The quaternion is given with w first, so this is no rotation. Each copy stays under the
    // shared parent, but the label search below starts at the new copy and so does not see earlier
    // notices.
    GameObject& o = r.engine.Instantiate(*notice, Vec3(0.0f), Quat(1, 0, 0, 0), r.hud.redLightParent.get());
    EXPECT_EQ(o.parent(), r.hud.redLightParent.get());
    EXPECT_NE(o.GetComponent<Image>(), nullptr);
    std::vector<Text*> labels;
    o.GetComponentsInChildren(labels);
    // The search covers the whole card, so this demands exactly one text wherever it is nested,
    // and it guards the access to entry 0.
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->text, text);
  }
}

}  // namespace
}  // namespace ks
