/*
 * Ties a collider component to the physics service: enabling joins the world, disabling leaves it,
 * and Refresh re-reads the shape. The handle is the service's ColliderRec, null while outside the
 * world.
 */
#include "engine/physics/collider.h"

#include "engine/physics/bullet_world.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"

namespace ks {

using namespace physics_detail;

void Collider::OnEnable() {
  physics_ = engine().Get<Physics>();
  if (!physics_) {
    engine().log().Warning("Collider on '" + gameObject().name + "' does nothing: physics is not installed");
    return;
  }
  physics_->Add(*this);
}

void Collider::OnDisable() {
  if (physics_) physics_->Remove(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
  // Null outside the world, so such a collider then reads as static.
  auto* rec = static_cast<ColliderRec*>(handle_);
  return rec && rec->body ? rec->body->rb : nullptr;
}

void Collider::Refresh() {
  if (!physics_) return;
  if (handle_) {
    physics_->Refresh(*this);
  } else if (isActiveAndEnabled()) {
    physics_->Add(*this);  // its shape was refused before; perhaps it is whole now
  }
}

}  // namespace ks
