/*
 * Checks that the pause screen reads the stored control layout, quality and sound when it is
 * shown, and that changes made on it are stored and applied to the renderer, the car and the
 * audio. PauseScreen builds a small scene with the screen hidden, so a test first writes its
 * preferences, then calls Show(), then steps the settings or moves the slider. Results are read
 * both from the preferences and from the objects they act on. Damaged values, a run without a
 * renderer and a missing controls area are covered too.
 */
#include "game/drive/pause_script.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/audio/audio.h"
#include "engine/render/renderer.h"
#include "engine/scene/engine.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/frontend/controls_type.h"
#include "game/progress/keys.h"
#include "packages/vehicle/vehicle_controller.h"
#include "support/game_services.h"

namespace ks {
namespace {

using vehicle::InputMode;

// The pause screen (hidden until Pause) over the drive's controls area, with a renderer and
// audio as a windowed run has them; `withRenderer = false` is the headless run.
class PauseScreen {
 public:
  explicit PauseScreen(bool withRenderer = true) {
    // Without this the pointer stays null, so rendererLevel() may be called just in tests that
    // keep the renderer.
    if (withRenderer) renderer = &InstallRenderer(e, nullptr);
    audio = &InstallAudio(e, true);
    // Holds back the components' waking until the constructor ends, when the references between
    // them have been filled in.
    Engine::ConstructionScope scope(e);
    GameObject& taxi = e.CreateObject("Taxi");
    car = &taxi.AddComponent<vehicle::VehicleController>(vehicle::VehicleTuning{});
    GameObject& controlsArea = e.CreateObject("RCCCanvas");
    controls = &controlsArea.AddComponent<ControlsType>();
    controls->controller = car;
    screen = &e.CreateObject("PausePanel");
    // Hidden before the script is added, so the stored values are not read until Show().
    screen->SetActive(false);
    pause = &screen->AddComponent<PauseScript>();
    pause->controlsType = controls;
    pause->GraphicsText = &e.CreateObject("GraphicsText", screen).AddComponent<Text>();
    pause->GraphicsText->text = "Graphics";
    slider = &e.CreateObject("SoundSlider", screen).AddComponent<Slider>();
    pause->soundSlider = slider;
    // Layouts and previews share the index that is stored as the control type, 0 to 5. The
    // previews start hidden while the layouts are left as created, so a later count of one shown
    // layout proves that selecting it hid the other five.
    for (int i = 0; i < 6; ++i) {
      layouts[i] = &e.CreateObject("Layout" + std::to_string(i), &controlsArea);
      controls->Controls.push_back(layouts[i]);
      previews[i] = &e.CreateObject("Preview" + std::to_string(i), screen);
      previews[i]->SetActive(false);
      pause->Controls.push_back(previews[i]);
    }
  }
  void Show() { screen->SetActive(true); }
  // A count of 1 next to a check of the expected object shows that the previous choice was hidden
  // as well.
  int Shown(const std::array<GameObject*, 6>& objects) const {
    int n = 0;
    for (GameObject* o : objects) n += o->activeSelf() ? 1 : 0;
    return n;
  }
  int rendererLevel() const { return renderer->quality().level(); }
  const std::string& label() const { return pause->GraphicsText->text; }

  // Must stay declared before prefs, whose initializer uses it: members are initialized in the
  // order of declaration, before the constructor's body fills the pointers.
  Engine e;
  Preferences& prefs = test::InstallPrefs(e);
  Renderer* renderer = nullptr;
  Audio* audio = nullptr;
  vehicle::VehicleController* car = nullptr;
  ControlsType* controls = nullptr;
  GameObject* screen = nullptr;
  PauseScript* pause = nullptr;
  Slider* slider = nullptr;
  std::array<GameObject*, 6> layouts{};
  std::array<GameObject*, 6> previews{};
};

TEST(PauseScript, ShownReadsTheStoredLayoutQualityAndSound) {
  PauseScreen p;
  // Stored before Show(), since the screen reads its values on being shown. The three values
  // differ from what an empty store gives, so defaults cannot pass for them.
  p.prefs.SetInt(keys::ControlType, 3);
  p.prefs.SetInt(keys::QualityLevel, 1);
  p.prefs.SetFloat(keys::sound, 0.3f);
  p.Show();
  EXPECT_EQ(p.pause->currentControl, 3);
  EXPECT_EQ(p.pause->quality_no, 1);
  EXPECT_TRUE(p.previews[3]->activeSelf());
  EXPECT_EQ(p.Shown(p.previews), 1);
  EXPECT_EQ(p.label(), "Good");
  EXPECT_FLOAT_EQ(p.slider->value(), 0.3f);
  EXPECT_FLOAT_EQ(p.audio->masterVolume(), 0.3f);
}

TEST(PauseScript, ShownWithDamagedStoredValuesLeavesTheLabelAndShowsNoPreview) {
  PauseScreen p;
  // Both indices are out of range: layouts end at 5 and qualities at 2. The label therefore keeps
  // the text given at construction.
  p.prefs.SetInt(keys::ControlType, 9);
  p.prefs.SetInt(keys::QualityLevel, 7);
  p.Show();
  EXPECT_EQ(p.label(), "Graphics");
  EXPECT_EQ(p.Shown(p.previews), 0);
  EXPECT_FLOAT_EQ(p.audio->masterVolume(), 0.0f);  // no "sound" stored yet: silent
  // One step down from the damaged index is still off the table: applied as the simplest.
  p.pause->DecreaseGameQuality();
  // The index itself just goes from 7 to 6, while the label and the renderer fall back to the
  // first choice.
  EXPECT_EQ(p.pause->quality_no, 6);
  EXPECT_EQ(p.label(), "Simple");
  EXPECT_EQ(p.rendererLevel(), 0);
  // Up is capped at the top at once.
  p.pause->IncreaseGameQuality();
  // Counting up from 6 would give 7; the cap brings it to 2, and that valid index replaces the
  // damaged one in the store.
  EXPECT_EQ(p.pause->quality_no, 2);
  EXPECT_EQ(p.label(), "Fantastic");
  EXPECT_EQ(p.prefs.GetInt(keys::QualityLevel), 2);
}

// One press and the state expected after it. The three choices 0, 1 and 2 correspond to the
// renderer's levels 0, 2 and 4.
struct QualityStep {
  bool up;
  int index;
  const char* label;
  int rendererLevel;
};

TEST(PauseScript, QualityStepsThroughTheThreeChoicesAndStopsAtEachEnd) {
  PauseScreen p;
  // Nothing is stored yet, so the steps start from index 0 and the first press up leads to 1.
  p.Show();
  const QualityStep steps[] = {
      {true, 1, "Good", 2},  {true, 2, "Fantastic", 4}, {true, 2, "Fantastic", 4},  // up from the top stays
      {false, 1, "Good", 2}, {false, 0, "Simple", 0},   {false, 0, "Simple", 0},    // down from the bottom stays
      {true, 1, "Good", 2},
  };
  int n = 0;
  for (const QualityStep& s : steps) {
    s.up ? p.pause->IncreaseGameQuality() : p.pause->DecreaseGameQuality();
    SCOPED_TRACE("step " + std::to_string(n++));
    EXPECT_EQ(p.pause->quality_no, s.index);
    EXPECT_EQ(p.prefs.GetInt(keys::QualityLevel), s.index);
    EXPECT_EQ(p.label(), s.label);
    EXPECT_EQ(p.rendererLevel(), s.rendererLevel);
  }
  // Reopened, the screen shows what was stored.
  p.screen->SetActive(false);
  // Emptied so that the label must come from the reopening; the last step above left index 1
  // stored, hence "Good".
  p.pause->GraphicsText->text.clear();
  p.Show();
  EXPECT_EQ(p.label(), "Good");
}

TEST(PauseScript, HeadlessQualityIsStoredAndLabelledWithoutARenderer) {
  PauseScreen p(false);
  p.Show();
  // Two steps up from 0 reach 2; the missing renderer must stop neither the storing nor the label.
  p.pause->IncreaseGameQuality();
  p.pause->IncreaseGameQuality();
  EXPECT_EQ(p.prefs.GetInt(keys::QualityLevel), 2);
  EXPECT_EQ(p.label(), "Fantastic");
}

TEST(PauseScript, LayoutStepsApplyToTheDriveAtOnceAndStopAtEachEnd) {
  PauseScreen p;
  // Starts one step before the last layout, so the first press moves to 5 and the second meets the
  // end.
  p.prefs.SetInt(keys::ControlType, 4);
  p.Show();
  p.pause->SetNextControls();
  EXPECT_EQ(p.pause->currentControl, 5);
  EXPECT_EQ(p.prefs.GetInt(keys::ControlType), 5);
  EXPECT_TRUE(p.layouts[5]->activeSelf());
  EXPECT_EQ(p.car->inputMode(), InputMode::Tilt);
  p.pause->SetNextControls();  // 5 is the last
  EXPECT_EQ(p.pause->currentControl, 5);
  EXPECT_TRUE(p.previews[5]->activeSelf());
  EXPECT_EQ(p.Shown(p.previews), 1);

  // Three steps back from 5 give 2, and the car's input mode has to follow from tilt to steering
  // wheel.
  for (int i = 0; i < 3; ++i) p.pause->SetPreviousControls();
  EXPECT_EQ(p.pause->currentControl, 2);
  EXPECT_EQ(p.controls->controlNum, 2);
  EXPECT_EQ(p.car->inputMode(), InputMode::SteeringWheel);
  EXPECT_TRUE(p.previews[2]->activeSelf());
  EXPECT_EQ(p.Shown(p.previews), 1);
  EXPECT_EQ(p.Shown(p.layouts), 1);
  // From 2 the steps go to 1 and 0, and the third is held at 0.
  for (int i = 0; i < 3; ++i) p.pause->SetPreviousControls();  // 0 is the first
  EXPECT_EQ(p.pause->currentControl, 0);
  EXPECT_EQ(p.prefs.GetInt(keys::ControlType), 0);
  EXPECT_TRUE(p.layouts[0]->activeSelf());
  EXPECT_EQ(p.car->inputMode(), InputMode::TouchScreen);
}

TEST(PauseScript, WithoutAControlsAreaStepsStoreTheLayoutAndChangeNothingElse) {
  PauseScreen p;
  p.prefs.SetInt(keys::ControlType, 2);
  // Puts the drive on layout 2 directly, giving a known state that must survive the steps below.
  p.controls->selectControls(2);
  // Cleared before the screen is shown, so neither showing nor stepping can reach the controls
  // area.
  p.pause->controlsType.Reset();
  p.Show();
  p.pause->SetNextControls();
  p.pause->SetNextControls();
  // The two steps still count from 2 to 4 in the store, and the missing reference is logged once
  // rather than per step.
  EXPECT_EQ(p.prefs.GetInt(keys::ControlType), 4);
  EXPECT_EQ(p.controls->controlNum, 2);
  EXPECT_TRUE(p.layouts[2]->activeSelf());
  EXPECT_EQ(p.car->inputMode(), InputMode::SteeringWheel);
  EXPECT_EQ(p.e.log().Count("PauseScript on 'PausePanel': controlsType is not set"), 1);
}

TEST(PauseScript, SoundSliderSetsTheMasterVolumeAndStoresIt) {
  PauseScreen p;
  p.prefs.SetFloat(keys::sound, 0.5f);
  p.Show();
  // The test connects the slider itself, after Show(), so the volume set while showing does not
  // pass through this listener. SetSound takes the slider and not the value handed to the
  // listener.
  p.slider->onValueChanged.AddListener([&p](float) { p.pause->SetSound(*p.slider); });
  p.slider->SetValue(0.8f);
  EXPECT_FLOAT_EQ(p.audio->masterVolume(), 0.8f);
  EXPECT_FLOAT_EQ(p.prefs.GetFloat(keys::sound), 0.8f);
  // Zero is a valid setting: it must silence the audio and overwrite the stored 0.8.
  p.slider->SetValue(0.0f);
  EXPECT_FLOAT_EQ(p.audio->masterVolume(), 0.0f);
  EXPECT_FLOAT_EQ(p.prefs.GetFloat(keys::sound), 0.0f);
}

}  // namespace
}  // namespace ks
