#pragma once
// A one-line text entry: a click (or Enter while focused) starts editing, typed text (SDL text
// input on the desktop, injected text headless) goes in at the caret up to the character limit,
// Enter or a click elsewhere ends editing and Esc ends it restoring the text it started with.
#include <string>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace ks {

class InputField : public Selectable {
 public:
  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;
  Ref<Text> textComponent;   // shows the text
  Ref<Graphic> placeholder;  // shown while the text is empty
  int characterLimit = 0;    // code points; 0: no limit
  Vec4 caretColor{0.1f, 0.1f, 0.1f, 1.0f};
  float caretWidth = 2.0f;  // canvas units

  const std::string& text() const { return text_; }
  void SetText(const std::string& text) { Set(text, true); }
  bool isEditing() const { return editing_; }
  int caretPosition() const { return caret_; }  // in code points
  void ActivateInputField();
  void DeactivateInputField();  // ends editing, raising onEndEdit

  // Where the caret is drawn, in window pixels; false while not editing.
  bool CaretRect(float scale, UiRect& out) const;

  void OnPointerClick(const PointerEventData&) override;
  void OnSubmit() override;
  bool OnCancel() override;
  void OnDeselect() override { DeactivateInputField(); }
  bool CapturesKeys() const override { return editing_; }
  bool OnKey(UiKey key) override;
  void OnText(std::string_view typed) override;
  void OnDisable() override;
  void ApplyState() override;

 private:
  void Set(const std::string& text, bool notify);
  void Refresh();
  std::string text_;
  std::string textAtStart_;
  int caret_ = 0;
  bool editing_ = false;
};

}  // namespace ks
