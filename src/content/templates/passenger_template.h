#pragma once
// The passenger templates of the spawner: a person of the town in one of the fixed looks who
// waits at the kerb, waves and calls for a taxi, with the requirements of its profile and a
// pick-up volume reaching into the kerb lane (tagged "Customer", or "VIP").
#include <vector>

#include "engine/scene/template.h"

namespace ks {

struct PassengerProfile;

Template PassengerTemplate(const PassengerProfile& profile);
// One template per profile, in the profiles' order.
std::vector<Template> PassengerTemplates();

}  // namespace ks
