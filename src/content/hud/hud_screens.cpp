// The drive's screens: trip complete, level failed, pause (with its settings), the objective
// and the rate request. Each dims the drive behind it and is hidden at first.
#include <string>

#include "content/hud/hud_art.h"
#include "content/hud/hud_parts.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/drive/pause_script.h"
#include "game/frontend/controls_type.h"

namespace ks::hud {

namespace {

// A stat line of the trip-complete card: caption on the left, value on the right.
Text& StatRow(Kit& kit, GameObject& parent, const std::string& name, const std::string& caption, float y,
              Vec4 valueColor) {
  // `y` is the row's top edge measured down from the parent's top. Rows are 64 high and callers
  // step by 78, leaving 14 between them. The row gets the suffix "Row" so that the value label can
  // carry the plain name.
  GameObject& row = kit.Box(parent, name + "Row", {{0.5f, 1}, {0, y}, {560, 64}, {0.5f, 1}});
  kit.Paint(row, kit.Rounded(14), kCardRaised).raycastTarget = false;
  kit.LabelAt(row, "Caption", {{0, 0.5f}, {24, 0}, {300, 64}, {0, 0.5f}}, caption, 34, kMuted, TextAnchor::MiddleLeft);
  // The returned label is the value, not the caption; "0" stands there until a result is written.
  return kit.LabelAt(row, name, {{1, 0.5f}, {-24, 0}, {240, 64}, {1, 0.5f}}, "0", 40, valueColor,
                     TextAnchor::MiddleRight);
}

// Reads hud.smilies, which must already hold at least one sprite when this runs.
void BuildComplete(Kit& kit, GameObject& canvas, DriveHud& hud) {
  GameObject& screen = kit.Screen(canvas, "LevelComplete");
  hud.levelcompleteScreen = &screen;
  GameObject& card = kit.Card(screen, "Card", {1280, 820}, kGreen);
  kit.Title(card, "Trip Complete!", {0.5f, 0.92f, 0.55f, 1});
  // The statistics take 560 on the left and the buttons 540 on the right. With margins of 48, the
  // 1280-wide card has 84 left between the columns.
  GameObject& stats = kit.Box(card, "Stats", {{0, 1}, {48, -150}, {560, 600}, {0, 1}});
  hud.LevelCompleteCoinsText = &StatRow(kit, stats, "LevelCompleteCoinsText", "Fare", 0, kAmber);
  hud.DistanceTraveledText = &StatRow(kit, stats, "DistanceTraveledText", "Distance (m)", -78, kWhite);
  hud.RideQualityText = &StatRow(kit, stats, "RideQualityText", "Ride quality", -156, kWhite);
  // The face is a child of the value label and hangs off its left edge: centred at -40 and 52
  // wide, it spans -66 to -14, so it follows the label if the row moves.
  GameObject& face = kit.Box(hud.RideQualityText->gameObject(), "SmilieImg", {{0, 0.5f}, {-40, 0}, {52, 52}});
  hud.RideQualityText->gameObject().GetComponent<RectTransform>()->SetSize({240, 64});
  // The first smiley goes with the starting text "Happy" set below; keep the two in step.
  hud.SmilieImg = &kit.Paint(face, hud.smilies.at(0), kWhite);
  hud.SmilieImg->raycastTarget = false;
  hud.RideQualityText->text = "Happy";
  hud.XpText = &StatRow(kit, stats, "XpText", "XP earned", -234, {0.45f, 0.85f, 1.0f, 1});

  GameObject& total = kit.Box(stats, "Total", {{0.5f, 1}, {0, -322}, {560, 110}, {0.5f, 1}});
  kit.Paint(total, kit.Rounded(20), {0.2f, 0.17f, 0.06f, 1}).raycastTarget = false;
  kit.LabelAt(total, "Caption", {{0, 0.5f}, {24, 0}, {200, 110}, {0, 0.5f}}, "Total", 40, kAmber,
              TextAnchor::MiddleLeft);
  // The coin ends 230 from the right edge. The amount's box starts at 224 (24 + 200), so the coin
  // stays 6 clear of even the widest amount that fits.
  kit.IconAt(total, "Coin", {{1, 0.5f}, {-230, 0}, {56, 56}, {1, 0.5f}}, kit.Icon(UiIcon::Coin), kAmber);
  hud.LevelCompleteTotalCoinsText =
      &kit.LabelAt(total, "LevelCompleteTotalCoinsText", {{1, 0.5f}, {-24, 0}, {200, 110}, {1, 0.5f}}, "0", 64, kAmber,
                   TextAnchor::MiddleRight);
  hud.completeTourText = &kit.LabelAt(stats, "CompleteTourText", {{0.5f, 1}, {0, -450}, {560, 90}, {0.5f, 1}},
                                      "Passenger dropped off. Another fare is waiting!", 30, kMuted);

  GameObject& actions = kit.Box(card, "Actions", {{1, 1}, {-48, -150}, {540, 600}, {1, 1}});
  hud.continueButton = &kit.TextButton(actions, "Continue", {{0.5f, 1}, {0, 0}, {540, 120}, {0.5f, 1}}, "Continue",
                                       kGreen, kit.Icon(UiIcon::Play));
  hud.doubleRewardButton = &kit.TextButton(actions, "DoubleReward", {{0.5f, 1}, {0, -144}, {540, 120}, {0.5f, 1}},
                                           "Double reward", kViolet, PaintVideoBadge());
  // Two members refer to the same button, so replacing one means replacing the other.
  hud.DoubleRewardBtn = hud.doubleRewardButton;
  const float small = 160.0f;
  // Builds a button with its icon above its caption, which TextButton does not offer as it puts
  // them side by side. Three of them, 160 wide and centred at -190, 0 and 190, fill the column's
  // 540 exactly with gaps of 30.
  auto round = [&](const char* name, float x, UiIcon icon, Vec4 color, const char* caption) -> Button& {
    // Empty text and no icon still give a lip and a label, in that order, so the label is
    // children()[1]. Passing the icon here would put the icon at that index and break the lines
    // below.
    Button& b = kit.TextButton(actions, name, {{0.5f, 1}, {x, -300}, {small, 150}, {0.5f, 1}}, "", color);
    kit.IconAt(b.gameObject(), "Icon", {{0.5f, 0.5f}, {0, 14}, {64, 64}}, kit.Icon(icon), kWhite);
    // The label filled the whole button; it is now tied to the bottom edge as a strip 50 high,
    // starting 12 up, below the raised icon.
    b.gameObject()
        .children()[1]
        ->GetComponent<RectTransform>()
        ->SetAnchors({0, 0}, {1, 0})
        .SetPivot({0.5f, 0})
        .SetSize({0, 50})
        .SetPosition({0, 12});
    b.gameObject().children()[1]->GetComponent<Text>()->text = caption;
    // TextButton would have chosen 40 for a button this high, too large for the caption strip.
    b.gameObject().children()[1]->GetComponent<Text>()->fontSize = 28;
    return b;
  };
  // Restart and home buttons exist on several screens, so each is appended to a shared list. Code
  // that wires them up has to go through the whole list.
  hud.restartButtons.emplace_back(&round("Restart", -190, UiIcon::Restart, kBlue, "Restart"));
  hud.homeButtons.emplace_back(&round("Home", 0, UiIcon::Home, kGrey, "Home"));
  hud.showRateButton = &round("Rate", 190, UiIcon::Star, {0.85f, 0.55f, 0.1f, 1}, "Rate");
}

void BuildFailed(Kit& kit, GameObject& canvas, DriveHud& hud) {
  GameObject& screen = kit.Screen(canvas, "LevelFail");
  hud.levelfailScreen = &screen;
  GameObject& card = kit.Card(screen, "Card", {860, 540}, kRed);
  kit.Title(card, "Level Failed", {1.0f, 0.45f, 0.4f, 1});
  kit.LabelAt(card, "Text", {{0.5f, 1}, {0, -150}, {760, 120}, {0.5f, 1}},
              "Your taxi is out of the game. Try the drive again?", 38, kMuted);
  hud.levelFailCause = &kit.LabelAt(card, "Cause", {{0.5f, 1}, {0, -282}, {780, 56}, {0.5f, 1}}, "", 40, kAmber);
  hud.restartButtons.emplace_back(&kit.TextButton(card, "Restart", {{0.5f, 0}, {-190, 60}, {340, 110}, {0.5f, 0}},
                                                  "Restart", kBlue, kit.Icon(UiIcon::Restart)));
  hud.homeButtons.emplace_back(&kit.TextButton(card, "Home", {{0.5f, 0}, {190, 60}, {340, 110}, {0.5f, 0}}, "Home",
                                               kGrey, kit.Icon(UiIcon::Home)));
}

// One settings line: caption, then `−`, the value and `+` (or the preview and the arrows).
GameObject& SettingRow(Kit& kit, GameObject& parent, const std::string& name, const std::string& caption, float y,
                       float height) {
  // Gives the row its background and caption; the caller adds the controls, anchored to the row's
  // bottom edge, so a taller row gains space between caption and controls.
  GameObject& row = kit.Box(parent, name, {{0.5f, 1}, {0, y}, {680, height}, {0.5f, 1}});
  kit.Paint(row, kit.Rounded(18), kCardRaised).raycastTarget = false;
  kit.LabelAt(row, "Caption", {{0, 1}, {24, -10}, {300, 44}, {0, 1}}, caption, 30, kMuted, TextAnchor::MiddleLeft);
  return row;
}

// Builds the menu on the left and the settings on the right, then attaches the PauseScript. That
// comes last because it takes its references from DriveHud members filled along the way, and from
// hud.controlsType, which is not set here.
void BuildPause(Kit& kit, GameObject& canvas, DriveHud& hud) {
  GameObject& screen = kit.Screen(canvas, "Pause");
  hud.pauseScreen = &screen;
  GameObject& card = kit.Card(screen, "Card", {1300, 840}, kAmber);
  kit.Title(card, "Paused", kAmber);
  GameObject& menu = kit.Box(card, "Menu", {{0, 1}, {56, -170}, {420, 600}, {0, 1}});
  hud.resumeButton = &kit.TextButton(menu, "Resume", {{0.5f, 1}, {0, 0}, {420, 120}, {0.5f, 1}}, "Resume", kGreen,
                                     kit.Icon(UiIcon::Play));
  hud.restartButtons.emplace_back(&kit.TextButton(menu, "Restart", {{0.5f, 1}, {0, -150}, {420, 120}, {0.5f, 1}},
                                                  "Restart", kBlue, kit.Icon(UiIcon::Restart)));
  hud.homeButtons.emplace_back(&kit.TextButton(menu, "Home", {{0.5f, 1}, {0, -300}, {420, 120}, {0.5f, 1}}, "Home",
                                               kGrey, kit.Icon(UiIcon::Home)));

  GameObject& settings = kit.Box(card, "Settings", {{1, 1}, {-56, -170}, {680, 620}, {1, 1}});
  // The rows start at 0, -150 and -470 with heights 130, 300 and 130, so they are 20 apart and end
  // at -600, within the 620-high column. Changing a height means moving the rows below it.
  GameObject& quality = SettingRow(kit, settings, "Graphics", "Graphics", 0, 130);
  hud.qualityDownButton =
      &kit.TextButton(quality, "QualityDown", {{0.5f, 0}, {-200, 14}, {84, 70}, {0.5f, 0}}, "-", kGrey);
  hud.GraphicsText =
      &kit.LabelAt(quality, "GraphicsText", {{0.5f, 0}, {0, 14}, {300, 70}, {0.5f, 0}}, "Simple", 42, kWhite);
  hud.qualityUpButton = &kit.TextButton(quality, "QualityUp", {{0.5f, 0}, {200, 14}, {84, 70}, {0.5f, 0}}, "+", kGrey);

  // At 70 high, TextButton sizes the signs at 29.4, which is small for a lone "-" or "+". There is
  // no icon, so the last child is the label.
  for (Button* b : {hud.qualityDownButton.get(), hud.qualityUpButton.get()})
    b->gameObject().children().back()->GetComponent<Text>()->fontSize = 52;

  GameObject& layouts = SettingRow(kit, settings, "Controls", "Controls", -150, 300);
  GameObject& frame = kit.Box(layouts, "Preview", {{0.5f, 0}, {0, 20}, {384, 216}, {0.5f, 0}});
  kit.Paint(frame, kit.Rounded(12), {0.35f, 0.5f, 0.62f, 1}).raycastTarget = false;
  // The previews lie on top of one another in the frame, all hidden, so one can be shown at a
  // time. They are appended in layout order, which makes the index in controlPreviews the layout
  // number.
  for (int layout = 0; layout < ControlsType::kLayoutCount; ++layout) {
    GameObject& preview = kit.Box(frame, "Layout" + std::to_string(layout), {{0.5f, 0.5f}, {0, 0}, {384, 216}});
    DrawLayoutPreview(kit, preview, layout);
    preview.SetActive(false);
    hud.controlPreviews.emplace_back(&preview);
  }
  hud.previousControlsButton =
      &kit.TextButton(layouts, "Previous", {{0.5f, 0}, {-262, 92}, {84, 84}, {0.5f, 0}}, "", kGrey, {});
  // The arrow is added here instead of being passed to TextButton, which would leave room for a
  // label even when the text is empty. For an 84-high button the icon would be 42 wide and centred
  // at -8, not in the middle.
  kit.IconAt(hud.previousControlsButton->gameObject(), "Arrow", {{0.5f, 0.5f}, {0, 0}, {48, 48}},
             kit.Arrow(UiArrow::Left), kWhite);
  hud.nextControlsButton = &kit.TextButton(layouts, "Next", {{0.5f, 0}, {262, 92}, {84, 84}, {0.5f, 0}}, "", kGrey, {});
  kit.IconAt(hud.nextControlsButton->gameObject(), "Arrow", {{0.5f, 0.5f}, {0, 0}, {48, 48}}, kit.Arrow(UiArrow::Right),
             kWhite);

  GameObject& sound = SettingRow(kit, settings, "Sound", "Sound", -470, 130);
  GameObject& track = kit.Box(sound, "SoundSlider", {{0.5f, 0}, {30, 36}, {520, 26}, {0.5f, 0}});
  // The track keeps its raycast target, since the Slider component sits on this object; the fill
  // above it gives its own up so that it does not get in the way.
  kit.Paint(track, kit.Rounded(13), {0.05f, 0.06f, 0.09f, 1});
  GameObject& fillArea = kit.Stretched(track, "Fill");
  kit.Paint(fillArea, kit.Rounded(13), kAmber).raycastTarget = false;
  // The handle spans the track's height and then some: 52 across.
  GameObject& handle = kit.Box(track, "Handle", {{0, 0.5f}, {0, 0}, {52, 26}});
  kit.Paint(handle, kit.Disc(), kWhite);
  kit.IconAt(sound, "Speaker", {{0.5f, 0}, {-290, 26}, {46, 46}, {0.5f, 0}}, kit.Icon(UiIcon::Horn), kMuted);
  Slider& slider = track.AddComponent<Slider>();
  // The fill and the handle are handed over before the first value is set, since they are the
  // parts that show it.
  slider.fillRect = fillArea.GetComponent<RectTransform>();
  slider.handleRect = handle.GetComponent<RectTransform>();
  // A starting position of one half, set without announcing a change.
  slider.SetValueWithoutNotify(0.5f);
  hud.soundSlider = &slider;

  auto& pause = screen.AddComponent<PauseScript>();
  pause.GraphicsText = hud.GraphicsText;
  // Must come after the loop above has filled the list.
  pause.Controls = hud.controlPreviews;
  pause.soundSlider = hud.soundSlider;
  pause.controlsType = hud.controlsType;
  hud.pauseScript = &pause;
}

void BuildObjective(Kit& kit, GameObject& canvas, DriveHud& hud) {
  GameObject& screen = kit.Screen(canvas, "Objective");
  hud.objectiveScreen = &screen;
  // The drive writes the objective into the first grandchild: the card, then its text.
  GameObject& card = kit.Box(screen, "Card", {{0.5f, 0.5f}, {0, 0}, {1040, 560}});
  // The text has to be created before the accent strip, the pin, the title and the button, so that
  // it stays the card's first child. Kit's Card is not used here because it would put its accent
  // strip first.
  hud.objectiveText = &kit.LabelAt(card, "ObjectiveText", {{0.5f, 0.5f}, {0, 20}, {900, 200}}, "", 44, kWhite);
  hud.objectiveText->lineSpacing = 1.15f;
  // Adds a component to the card, not a child, so the order of children is unaffected.
  kit.Paint(card, kit.Rounded(32), kCard);
  // 976 is the card's 1040 less 64, matching the strip that Card draws.
  GameObject& strip = kit.Box(card, "Accent", {{0.5f, 1}, {0, -14}, {976, 10}, {0.5f, 1}});
  kit.Paint(strip, kit.Rounded(5), kAmber).raycastTarget = false;
  kit.IconAt(card, "Pin", {{0.5f, 1}, {-180, -52}, {64, 64}, {0.5f, 1}}, kit.Icon(UiIcon::MapPin), kAmber);
  kit.LabelAt(card, "Title", {{0.5f, 1}, {40, -50}, {360, 70}, {0.5f, 1}}, "Objective", 58, kAmber);
  hud.objectiveOkButton =
      &kit.TextButton(card, "OK", {{0.5f, 0}, {0, 48}, {340, 110}, {0.5f, 0}}, "OK", kGreen, kit.Icon(UiIcon::Play));
}

void BuildRate(Kit& kit, GameObject& canvas, DriveHud& hud) {
  GameObject& screen = kit.Screen(canvas, "Rate");
  hud.rateScreen = &screen;
  GameObject& card = kit.Card(screen, "Card", {900, 560}, kAmber);
  kit.Title(card, "Enjoying the ride?");
  // Five stars centred from -220 to 220 in steps of 110; at 90 wide they are 20 apart. They are
  // icons without buttons, so tapping a star does nothing by itself.
  for (int i = 0; i < 5; ++i)
    kit.IconAt(card, "Star" + std::to_string(i),
               {{0.5f, 1}, {-220.0f + 110.0f * static_cast<float>(i), -150}, {90, 90}, {0.5f, 1}},
               kit.Icon(UiIcon::Star), kAmber);
  kit.LabelAt(card, "Text", {{0.5f, 1}, {0, -262}, {800, 60}, {0.5f, 1}}, "Tell us with a rating. It helps a lot!", 36,
              kMuted);
  hud.rateButton = &kit.TextButton(card, "RateNow", {{0.5f, 0}, {-190, 50}, {340, 110}, {0.5f, 0}}, "Rate",
                                   {0.85f, 0.55f, 0.1f, 1}, kit.Icon(UiIcon::Star));
  hud.notNowButton = &kit.TextButton(card, "NotNow", {{0.5f, 0}, {190, 50}, {340, 110}, {0.5f, 0}}, "Not now", kGrey);
}

}  // namespace

// The order decides which screen draws on top if two are active, and also the order of the shared
// lists: trip complete, failed, then pause.
void BuildScreens(Kit& kit, GameObject& canvas, DriveHud& hud) {
  BuildComplete(kit, canvas, hud);
  BuildFailed(kit, canvas, hud);
  BuildPause(kit, canvas, hud);
  BuildObjective(kit, canvas, hud);
  BuildRate(kit, canvas, hud);
}

// Both loading cards come from the same helper and differ in their starting state: one is hidden,
// the other is left visible so that it covers the canvas from the first frame.
void BuildOverlays(Kit& kit, GameObject& canvas, DriveHud& hud) {
  auto overlay = [&](const std::string& name) -> GameObject& {
    GameObject& o = kit.Stretched(canvas, name);
    // The empty sprite makes a plain rectangle, and the full alpha hides everything built before
    // it.
    kit.Paint(o, {}, {0.06f, 0.08f, 0.13f, 1});
    GameObject& road = kit.Box(o, "Road", {{0.5f, 0.5f}, {0, -40}, {2400, 14}});
    kit.Paint(road, {}, {1, 0.76f, 0.12f, 0.25f}).raycastTarget = false;
    kit.LabelAt(o, "Name", {{0.5f, 0.5f}, {0, 90}, {1200, 160}}, "Kerbside", 132, kAmber);
    kit.LabelAt(o, "Loading", {{0.5f, 0.5f}, {0, -130}, {800, 70}}, "Loading...", 48, kWhite);
    Image& spinner =
        kit.IconAt(o, "Spinner", {{0.5f, 0.5f}, {0, -240}, {90, 90}}, kit.Ring(0.18f), {1, 0.76f, 0.12f, 0.9f});
    // Replaces the type that Paint picked, because the fill amount applies to filled images. At
    // 0.72 part of the ring is missing, and that gap is what would make a turn visible.
    spinner.type = Image::Type::Filled;
    spinner.fillAmount = 0.72f;
    return o;
  };
  GameObject& loading = overlay("Loading");
  loading.SetActive(false);
  hud.loading = &loading;
  // Not switched off here, so whoever finishes the loading has to hide it.
  hud.LoadingatStart = &overlay("LoadingatStart");
}

}  // namespace ks::hud
