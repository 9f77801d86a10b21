#pragma once
// The spawner's taxi templates, vehicle indices 0 … 11: each line-up body on the vehicle package
// with the drive's parts — the trip trigger handler, the boarding points and the door, the
// passenger-spawning volume, the route drawer, the walking patch, the arrow, the keyboard and pad
// input — tagged "Player".
#include <vector>

#include "engine/scene/template.h"

namespace ks {

Template TaxiTemplate(int index);
std::vector<Template> TaxiTemplates();

}  // namespace ks
