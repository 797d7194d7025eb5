#pragma once
// The clips of getting into, sitting in and getting out of a car, and of getting on, riding and getting off
// a bike; the car's own driver sits in the seated one. The hero's "Drive Car" and "Drive Bike" states blend
// them by stage ("CarStatus" 1 to 6, "BikeStatus" 1 to 3).

#include <vector>

#include "HeroClips.h"

namespace clipgen {

/// Every vehicle clip, in a fixed order.
std::vector<NamedClip> VehicleClips();

}  // namespace clipgen
