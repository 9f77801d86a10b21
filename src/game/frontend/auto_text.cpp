#include "game/frontend/auto_text.h"

#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/utf8.h"

namespace ks {

void AutoText::OnEnable() {
  if (!label) label = gameObject().GetComponent<Text>();
  if (!label) return;
  full_ = label->text;
  StartRoutine(TypeOut());
}

void AutoText::OnDisable() {
  // Hidden half way: the label keeps the whole text, so the next showing types all of it.
  if (typing_ && label) label->text = full_;
  typing_ = false;
}

Routine AutoText::TypeOut() {
  typing_ = true;
  if (okButton) okButton->gameObject().SetActive(false);
  const std::u32string characters = DecodeUtf8(full_);
  for (size_t i = 0; i <= characters.size(); ++i) {
    if (label) label->text = EncodeUtf8(characters.substr(0, i));
    co_await Wait(0.05f);
  }
  typing_ = false;
  if (okButton) okButton->gameObject().SetActive(true);
}

}  // namespace ks
