#pragma once
// The game's clips and controllers ("Person", "Door"), compiled in and parsed once.
#include "engine/anim/animation_data.h"

namespace ks {

const AnimationLibrary& BuiltInAnimations();

}  // namespace ks
