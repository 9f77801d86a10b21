#include "game/drive/active_path_object.h"

#include "engine/physics/collider.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"

namespace ks {

namespace {
constexpr const char* kPickControllerTag = "PickController";
}  // namespace

void ActivePathObject::OnTriggerEnter(Collider& other) {
  if (other.gameObject().CompareTag(kPickControllerTag)) Show(true);
}

void ActivePathObject::OnTriggerExit(Collider& other) {
  if (other.gameObject().CompareTag(kPickControllerTag)) Show(false);
}

void ActivePathObject::Show(bool shown) {
  if (!Path) {
    if (!warned_) engine().log().Warning("ActivePathObject on " + gameObject().name + ": no Path object");
    warned_ = true;
    return;
  }
  Path->SetActive(shown);
}

}  // namespace ks
