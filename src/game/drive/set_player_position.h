#pragma once
// Marks the object the level layout moves the taxi to; it carries no behaviour.
#include "engine/scene/component.h"

namespace ks {

class SetPlayerPosition : public Component {};

}  // namespace ks
