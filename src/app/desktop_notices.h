#pragma once
// What the desktop itself tells the player, over any scene: a screenshot saved, a pad plugged in
// or out. One toast on its own canvas above every scene's, kept across scene changes.
#include "engine/core/ref.h"

namespace ks {
class Engine;
namespace toast {
class Toast;
}
}  // namespace ks

namespace ks {

struct DesktopNotices {
  Ref<toast::Toast> toast;
};

DesktopNotices BuildDesktopNotices(Engine& engine);

}  // namespace ks
