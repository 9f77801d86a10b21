#include "packages/toast/toast.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_sprites.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/utf8.h"

namespace ks::toast {
namespace {
constexpr float kPadding = 36.0f;  // canvas units either side of the line
constexpr float kHeight = 64.0f;
constexpr float kMaxWidth = 1400.0f;
constexpr Vec4 kPillColor{0.05f, 0.06f, 0.09f, 0.82f};
}  // namespace

void Toast::Show(const std::string& text) {
  if (text.empty() || std::find(lines_.begin(), lines_.end(), text) != lines_.end()) return;
  if (lines_.size() >= kMaxLines) lines_.erase(lines_.begin() + 1);
  lines_.push_back(text);
  if (lines_.size() == 1) Present();
}

void Toast::ShowNow(const std::string& text) {
  if (text.empty()) return;
  if (!lines_.empty()) lines_.pop_front();
  if (auto same = std::find(lines_.begin(), lines_.end(), text); same != lines_.end()) lines_.erase(same);
  lines_.push_front(text);
  while (lines_.size() > kMaxLines) lines_.pop_back();
  Present();
}

void Toast::Clear() {
  lines_.clear();
  age_ = 0.0f;
  if (pill) pill->SetActive(false);
}

const std::string& Toast::current() const {
  static const std::string kNone;
  return lines_.empty() ? kNone : lines_.front();
}

float Toast::alpha() const {
  if (lines_.empty()) return 0.0f;
  return std::clamp((kShowSeconds - age_) / kFadeSeconds, 0.0f, 1.0f);
}

void Toast::Start() {
  if (lines_.empty() && pill) pill->SetActive(false);
}

void Toast::Update() {
  if (lines_.empty()) return;
  age_ += engine().time().unscaledDeltaTime;
  if (age_ >= kShowSeconds) {
    lines_.pop_front();
    if (lines_.empty()) {
      Clear();
      return;
    }
    Present();
  }
  if (group) group->alpha = alpha();
}

void Toast::Present() {
  age_ = 0.0f;
  const std::string& text = lines_.front();
  engine().log().Info("Toast: " + text);
  if (label) label->text = text;
  if (box) box->SetSize({std::min(Width(text) + 2.0f * kPadding, kMaxWidth), kHeight});
  if (group) group->alpha = 1.0f;
  if (pill) pill->SetActive(true);
}

// The line's width in canvas units: the font's advances at the label's size, or a fair guess
// where there is no font (a headless run draws nothing anyway).
float Toast::Width(const std::string& text) const {
  const float size = label ? label->fontSize : 34.0f;
  const std::u32string cps = DecodeUtf8(text);
  UiSystem* ui = engine().Get<UiSystem>();
  Font* font = ui ? ui->font() : nullptr;
  if (!font) return 0.55f * size * static_cast<float>(cps.size());
  const int pixels = std::max(1, static_cast<int>(std::lround(size)));
  float width = 0.0f;
  for (char32_t c : cps) width += font->Advance(c, pixels);
  return width;
}

Toast& Toast::Build(Engine& engine, GameObject& canvas, float bottom, float fontSize) {
  GameObject& root = engine.CreateObject("Toast", &canvas);
  root.AddComponent<RectTransform>().Stretch();
  Toast& toast = root.AddComponent<Toast>();

  GameObject& pill = engine.CreateObject("Pill", &root);
  RectTransform& box = pill.AddComponent<RectTransform>();
  box.SetAnchor({0.5f, 0.0f}).SetPivot({0.5f, 0.5f}).SetPosition({0.0f, bottom}).SetSize({400.0f, kHeight});
  Image& back = pill.AddComponent<Image>();
  back.color = kPillColor;
  back.raycastTarget = false;
  if (UiSystem* ui = engine.Get<UiSystem>()) {
    back.sprite = ui->sprites().RoundedRect(32);
    back.type = Image::Type::Sliced;
  }
  CanvasGroup& group = pill.AddComponent<CanvasGroup>();
  group.blocksRaycasts = false;  // a toast never takes a press meant for what lies under it

  GameObject& line = engine.CreateObject("Line", &pill);
  line.AddComponent<RectTransform>().Stretch();
  Text& label = line.AddComponent<Text>();
  label.fontSize = fontSize;
  label.alignment = TextAnchor::MiddleCenter;
  label.wrap = false;
  label.color = {1.0f, 1.0f, 1.0f, 1.0f};

  toast.pill = &pill;
  toast.group = &group;
  toast.label = &label;
  toast.box = &box;
  pill.SetActive(false);
  return toast;
}

}  // namespace ks::toast
