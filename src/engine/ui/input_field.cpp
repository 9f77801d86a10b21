/*
 * Edits text stored as UTF-8, decoding it for each change so that the caret and the limit count
 * code points rather than bytes. Keys and typed text act only while editing_ is set, and their
 * edits go through Set, which stores the text, refreshes the shown components and raises
 * onValueChanged. ActivateInputField and DeactivateInputField open and close the session together
 * with UiSystem's text entry.
 */
#include "engine/ui/input_field.h"

#include <algorithm>

#include "engine/scene/engine.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/utf8.h"

namespace ks {

void InputField::Set(const std::string& text, bool notify) {
  std::u32string cps = DecodeUtf8(text);
  if (characterLimit > 0 && static_cast<int>(cps.size()) > characterLimit)
    cps.resize(static_cast<size_t>(characterLimit));
  std::string next = EncodeUtf8(cps);
  // A shorter text set by code mid-edit pulls the caret back, so that a later insert or erase at
  // caret_ stays inside the string.
  caret_ = std::min(caret_, static_cast<int>(cps.size()));
  if (next == text_) return;
  text_ = std::move(next);
  Refresh();
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::Refresh() {
  if (Text* t = textComponent.get()) t->text = text_;
  if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty());
}

void InputField::ApplyState() {
  Selectable::ApplyState();
  Refresh();
}

void InputField::ActivateInputField() {
  if (editing_ || !IsInteractable()) return;
  editing_ = true;
  textAtStart_ = text_;
  caret_ = static_cast<int>(DecodeUtf8(text_).size());
  if (auto* ui = engine().Get<UiSystem>()) ui->BeginTextEntry(*this);
}

void InputField::DeactivateInputField() {
  if (!editing_) return;
  // Cleared before the calls below, so an onEndEdit handler that deactivates the field again
  // returns at the guard and the event is raised once.
  editing_ = false;
  if (auto* ui = engine().Get<UiSystem>()) ui->EndTextEntry(*this);
  onEndEdit.Invoke(text_);
}

void InputField::OnDisable() {
  // Hidden mid-edit: stop taking text, but the edit was not finished, so no onEndEdit.
  if (!editing_) return;
  editing_ = false;
  if (auto* ui = engine().Get<UiSystem>()) ui->EndTextEntry(*this);
}

void InputField::OnPointerClick(const PointerEventData&) { ActivateInputField(); }

void InputField::OnSubmit() {
  if (editing_)
    DeactivateInputField();
  else
    ActivateInputField();
}

bool InputField::OnCancel() {
  if (!editing_) return false;
  // Restored first, so that the onEndEdit raised by DeactivateInputField carries the restored
  // text, not the abandoned one.
  Set(textAtStart_, true);
  DeactivateInputField();
  return true;
}

bool InputField::OnKey(UiKey key) {
  if (!editing_) return false;
  std::u32string cps = DecodeUtf8(text_);
  const int n = static_cast<int>(cps.size());
  switch (key) {
    case UiKey::Left:
      caret_ = std::max(0, caret_ - 1);
      return true;
    case UiKey::Right:
      caret_ = std::min(n, caret_ + 1);
      return true;
    case UiKey::Home:
      caret_ = 0;
      return true;
    case UiKey::End:
      caret_ = n;
      return true;
    case UiKey::Up:
    case UiKey::Down:
      return true;  // one line: nothing to move to, and focus stays while editing
    case UiKey::Backspace:
      if (caret_ > 0) {
        cps.erase(static_cast<size_t>(caret_ - 1), 1);
        --caret_;
        Set(EncodeUtf8(cps), true);
      }
      return true;
    case UiKey::Delete:
      if (caret_ < n) {
        cps.erase(static_cast<size_t>(caret_), 1);
        Set(EncodeUtf8(cps), true);
      }
      return true;
    case UiKey::Submit:
      DeactivateInputField();
      return true;
    case UiKey::Cancel:
      return OnCancel();
  }
  return false;
}

void InputField::OnText(std::string_view typed) {
  if (!editing_) return;
  std::u32string cps = DecodeUtf8(text_);
  std::u32string add;
  for (char32_t c : DecodeUtf8(typed))
    if (c >= 0x20 && c != 0x7F) add.push_back(c);  // one line: no control characters
  // The typed text is cut to the free room before it goes in; otherwise Set would cut the end of
  // the existing text. With a limit of 5 and 4 code points present, typing "abc" inserts only "a".
  if (characterLimit > 0) {
    const int room = characterLimit - static_cast<int>(cps.size());
    if (room <= 0) return;
    if (static_cast<int>(add.size()) > room) add.resize(static_cast<size_t>(room));
  }
  if (add.empty()) return;
  cps.insert(static_cast<size_t>(caret_), add);
  caret_ += static_cast<int>(add.size());
  Set(EncodeUtf8(cps), true);
}

bool InputField::CaretRect(float scale, UiRect& out) const {
  const Text* t = textComponent.get();
  if (!editing_ || !t) return false;
  const TextLayout& l = t->layout();
  if (l.lines.empty() || l.pixelSize <= 0) return false;
  float x = l.lines.front().left;
  float baseline = l.lines.front().baseline;
  // On a single line the layout holds one glyph per code point, so caret_ indexes it directly. At
  // the end of the text the caret sits after the last glyph, and with no glyphs at the line's
  // left.
  if (caret_ < static_cast<int>(l.glyphs.size())) {
    x = l.glyphs[static_cast<size_t>(caret_)].x;
    baseline = l.glyphs[static_cast<size_t>(caret_)].baseline;
  } else if (!l.glyphs.empty()) {
    const auto& last = l.glyphs.back();
    x = last.x + last.advance;
    baseline = last.baseline;
  }
  // At a pixelSize of 20 the caret starts 18 pixels above the baseline and is 22 tall, so it ends
  // 4 below.
  const float size = static_cast<float>(l.pixelSize);
  out = {x, baseline - size * 0.9f, std::max(1.0f, caretWidth * scale), size * 1.1f};
  return true;
}

}  // namespace ks
