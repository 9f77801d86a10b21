/*
 * Retagging takes the object off its old list before the text changes, because the index finds
 * that list by the current text.
 */
#include "engine/scene/object_tag.h"

#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"

namespace ks {

ObjectTag& ObjectTag::operator=(std::string_view tag) {
  if (value_ == tag) return *this;
  TagIndex& index = owner_.engine().tags();
  index.Remove(*this);
  value_.assign(tag);
  index.Add(*this);
  return *this;
}

}  // namespace ks
