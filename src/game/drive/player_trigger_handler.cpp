#include "game/drive/player_trigger_handler.h"

namespace ks {

void PlayerTriggerHandler::Awake() {}
void PlayerTriggerHandler::Start() {}
void PlayerTriggerHandler::Update() {}
void PlayerTriggerHandler::OnTriggerEnter(Collider& /*other*/) {}
void PlayerTriggerHandler::OnTriggerStay(Collider& /*other*/) {}
void PlayerTriggerHandler::OnTriggerExit(Collider& /*other*/) {}
void PlayerTriggerHandler::OnCollisionEnter(const Collision& /*collision*/) {}
void PlayerTriggerHandler::HideNavPlane() {}
void PlayerTriggerHandler::PlayerDie() {}
Routine PlayerTriggerHandler::CheckFairAgain() { co_return; }
void PlayerTriggerHandler::ActivePointController() {}
float PlayerTriggerHandler::VehicleSpeedKmh() const { return 0.0f; }
float PlayerTriggerHandler::BodySpeed() const { return 0.0f; }
void PlayerTriggerHandler::Accept(GameObject& /*volume*/) {}
void PlayerTriggerHandler::Alight(GameObject& /*marker*/) {}
Routine PlayerTriggerHandler::Delaytraffic(Ref<GameObject> /*car*/) { co_return; }
Routine PlayerTriggerHandler::DelayCustomerGetOut() { co_return; }
Routine PlayerTriggerHandler::ActiveCustomerCollider() { co_return; }
Routine PlayerTriggerHandler::CheckHighSpeed() { co_return; }

}  // namespace ks
