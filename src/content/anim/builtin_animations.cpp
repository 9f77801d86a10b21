#include "content/anim/builtin_animations.h"

#include <stdexcept>
#include <string>

namespace ks {

const AnimationLibrary& BuiltInAnimations() {
  static const AnimationLibrary lib = [] {
    static constexpr const char kText[] =
#include "builtin_animations.inc"
        ;
    AnimationLibrary l;
    std::string error;
    // The data ships with the game; a fault in it is a build fault, caught by the tests.
    if (!ParseAnimationLibrary(kText, l, &error)) throw std::logic_error("built-in animations: " + error);
    return l;
  }();
  return lib;
}

}  // namespace ks
