#pragma once
// A pad plugged in or pulled out is news the player should see at once: a toast names it.
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace ks {
namespace toast {
class Toast;
}

class PadNotices : public Component {
 public:
  Ref<toast::Toast> toast;  // set at assembly

  void OnEnable() override;
  void OnDisable() override;

 private:
  Subscription connected_, disconnected_;
};

}  // namespace ks
