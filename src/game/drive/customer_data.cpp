#include "game/drive/customer_data.h"

namespace ks {

void CustomerData::Awake() {}
void CustomerData::Update() {}
void CustomerData::OnTriggerEnter(Collider& /*other*/) {}
void CustomerData::GetoutFromCar() {}
Routine CustomerData::OpenCarDoor() { co_return; }
Routine CustomerData::GetOutCarRoutine() { co_return; }

}  // namespace ks
