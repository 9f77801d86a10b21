#pragma once
// The player's car as the traffic sees it: a solid collider of an object tagged "Player", or on
// the rigid body of one. The trigger volumes the taxi carries (the passenger-spawning volume
// reaches tens of metres around it, the door volume lies beside it) are no part of the car:
// a traffic car does not stop for them and a stop line does not fine them.
namespace ks {

class Collider;

bool IsPlayerBody(Collider& collider);

}  // namespace ks
