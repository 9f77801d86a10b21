#include "game/frontend/subtitles.h"

#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/frontend/accessibility.h"

namespace ks {

namespace {
constexpr int kAboveTheScenes = 900;  // under the desktop's own notices
constexpr Vec4 kStripColor{0.0f, 0.0f, 0.0f, 0.72f};
}  // namespace

void Subtitles::Awake() {
  if (instance.get() == nullptr) {
    instance = this;
  } else if (instance.get() != this) {
    engine().Destroy(gameObject());
    gameObject().SetActive(false);
  }
}

void Subtitles::OnDestroy() {
  if (instance.get() == this) instance = nullptr;
}

void Subtitles::OnEnable() {
  Audio* audio = engine().Get<Audio>();
  if (!audio) return;
  heard_ = audio->clipStarted.Subscribe([this](const AudioClip& clip) {
    if (!Accessibility::current.get().subtitles || !wordsOf) return;
    const std::string words = wordsOf(clip.name);
    if (!words.empty()) Show(words, std::max(kMinSeconds, clip.length() + kAfterLineSeconds));
  });
}

void Subtitles::OnDisable() { heard_ = Subscription(); }

void Subtitles::Show(const std::string& words, float seconds) {
  current_ = words;
  remaining_ = seconds;
  engine().log().Info("Subtitle: " + words);  // what a headless run would have shown
  if (label) label->text = words;
  if (strip) strip->SetActive(true);
}

// Real time: a line heard as the game pauses is still read to its end.
void Subtitles::Update() {
  if (current_.empty()) return;
  remaining_ -= engine().time().unscaledDeltaTime;
  if (remaining_ > 0.0f) return;
  current_.clear();
  if (strip) strip->SetActive(false);
}

Subtitles& Subtitles::Build(Engine& engine, std::function<std::string(std::string_view)> wordsOf) {
  GameObject& canvas = engine.CreateObject("Subtitles");
  canvas.AddComponent<RectTransform>();
  canvas.AddComponent<Canvas>().sortingOrder = kAboveTheScenes;
  canvas.AddComponent<CanvasScaler>().matchWidthOrHeight = 0.5f;
  engine.DontDestroyOnLoad(canvas);
  // Filled before it wakes, so a strip that stands down has nothing half made.
  canvas.SetActive(false);
  Subtitles& subtitles = canvas.AddComponent<Subtitles>();
  subtitles.wordsOf = std::move(wordsOf);

  GameObject& strip = engine.CreateObject("Strip", &canvas);
  strip.AddComponent<RectTransform>()
      .SetAnchor({0.5f, 0.0f})
      .SetPivot({0.5f, 0.0f})
      .SetPosition({0.0f, 40.0f})
      .SetSize({1100.0f, 76.0f});
  Image& back = strip.AddComponent<Image>();
  back.color = kStripColor;
  back.raycastTarget = false;
  if (UiSystem* ui = engine.Get<UiSystem>()) {
    back.sprite = ui->sprites().RoundedRect(24);
    back.type = Image::Type::Sliced;
  }
  GameObject& line = engine.CreateObject("Line", &strip);
  line.AddComponent<RectTransform>().Stretch();
  Text& label = line.AddComponent<Text>();
  label.fontSize = 40.0f;
  label.alignment = TextAnchor::MiddleCenter;
  label.color = {1.0f, 1.0f, 1.0f, 1.0f};
  subtitles.strip = &strip;
  subtitles.label = &label;
  strip.SetActive(false);
  canvas.SetActive(true);
  return subtitles;
}

}  // namespace ks
