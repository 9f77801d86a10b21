/*
 * Loads the stored quality, control layout and volume whenever the pause screen is enabled, then
 * changes them through the public methods. Each change of quality or layout is clamped, shown,
 * applied and written to Preferences; a slider move goes straight to Audio and the store. Enabling
 * sends the volume to Audio but only displays quality and layout, which reach the renderer and
 * ControlsType on the next step.
 */
#include "game/drive/pause_script.h"

#include <algorithm>
#include <string_view>

#include "engine/audio/audio.h"
#include "engine/platform/preferences.h"
#include "engine/render/renderer.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/frontend/controls_type.h"
#include "game/progress/keys.h"

namespace ks {

namespace {

constexpr int kTopQuality = 2;

// The three qualities the player picks from, and the renderer level each stands for.
struct QualityChoice {
  std::string_view label;
  int rendererLevel;
};
constexpr QualityChoice kQualities[] = {{"Simple", 0}, {"Good", 2}, {"Fantastic", 4}};

void SetLabel(const Ref<Text>& label, std::string_view text) {
  if (label) label->text = std::string(text);
}

}  // namespace

void PauseScript::OnEnable() {
  const Preferences* prefs = engine().Get<Preferences>();
  currentControl = prefs ? prefs->GetInt(keys::ControlType) : 0;
  quality_no = prefs ? prefs->GetInt(keys::QualityLevel) : 0;
  ShowPreview(currentControl);
  // A stored index outside the three leaves the label as the scene made it.
  if (quality_no >= 0 && quality_no <= kTopQuality) SetLabel(GraphicsText, kQualities[quality_no].label);
  const float volume = prefs ? prefs->GetFloat(keys::sound) : 0.0f;
  // Setting the slider without notifying keeps this load from coming back as if the player had
  // moved it.
  if (Slider* s = soundSlider.get()) s->SetValueWithoutNotify(volume);
  if (Audio* audio = engine().Get<Audio>()) audio->SetMasterVolume(volume);
}

void PauseScript::IncreaseGameQuality() {
  // Stops at the top instead of wrapping: 1 becomes 2, and 2 stays 2. A stored 7 also drops to 2
  // here, whereas DecreaseGameQuality would make it 6, which ApplyQuality shows as Simple.
  quality_no = std::min(quality_no + 1, kTopQuality);
  ApplyQuality();
}

void PauseScript::DecreaseGameQuality() {
  quality_no = std::max(quality_no - 1, 0);
  ApplyQuality();
}

void PauseScript::ApplyQuality() {
  // An index outside the table (a damaged store stepped once) counts as the simplest.
  const QualityChoice& choice = kQualities[quality_no == 1 || quality_no == kTopQuality ? quality_no : 0];
  // Headless runs draw nothing: the choice is still stored and shown.
  if (Renderer* renderer = engine().Get<Renderer>()) renderer->quality().SetQualityLevel(choice.rendererLevel);
  SetLabel(GraphicsText, choice.label);
  if (Preferences* prefs = engine().Get<Preferences>()) prefs->SetInt(keys::QualityLevel, quality_no);
}

void PauseScript::SetNextControls() {
  // Every preview is hidden, not just the one at currentControl, because a damaged stored index
  // may not match the one on show.
  for (const Ref<GameObject>& preview : Controls)
    if (preview) preview->SetActive(false);
  currentControl = std::min(currentControl + 1, ControlsType::kLayoutCount - 1);
  ShowPreview(currentControl);
  if (Preferences* prefs = engine().Get<Preferences>()) prefs->SetInt(keys::ControlType, currentControl);
  SetControls();
}

void PauseScript::SetPreviousControls() {
  for (const Ref<GameObject>& preview : Controls)
    if (preview) preview->SetActive(false);
  // The first layout is the floor: stepping back from 0 shows, stores and applies 0 again.
  currentControl = std::max(currentControl - 1, 0);
  ShowPreview(currentControl);
  if (Preferences* prefs = engine().Get<Preferences>()) prefs->SetInt(keys::ControlType, currentControl);
  SetControls();
}

void PauseScript::SetControls() {
  if (ControlsType* controls = controlsType.get()) {
    controls->selectControls(currentControl);
    return;
  }
  if (!reportedMissing_) {
    // Both stepping methods have already shown and stored the layout by now, so a missing
    // controlsType costs only its effect on the current drive.
    reportedMissing_ = true;
    engine().log().Warning("PauseScript on '" + gameObject().name + "': controlsType is not set");
  }
}

void PauseScript::SetSound(Slider& slider) {
  const float volume = slider.value();
  if (Audio* audio = engine().Get<Audio>()) audio->SetMasterVolume(volume);
  if (Preferences* prefs = engine().Get<Preferences>()) prefs->SetFloat(keys::sound, volume);
}

void PauseScript::ShowPreview(int index) {
  if (index < 0 || index >= static_cast<int>(Controls.size())) return;  // a damaged store shows none
  if (const Ref<GameObject>& preview = Controls[index]) preview->SetActive(true);
}

}  // namespace ks
