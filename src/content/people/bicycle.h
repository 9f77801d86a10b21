#pragma once
// A bicycle with its rider, seated: an object "Cyclist" holding "Bicycle" (wheels, frame,
// saddle, handlebar) and the rider "Person" in the "sit" pose, leaning to the handlebar.
// Riding and falling off are the pedestrian package's (AddCyclistParts).
#include "content/people/person_builder.h"

namespace ks {

GameObject& BuildCyclist(Engine& engine, const PersonLook& rider, Vec4 frameColor, GameObject* parent = nullptr);

}  // namespace ks
