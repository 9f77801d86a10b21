#pragma once
// Marks the environment panel's object in the scene; it has no behaviour of its own.
#include "engine/scene/component.h"

namespace ks {

class EnvironmentSelection : public Component {};

}  // namespace ks
