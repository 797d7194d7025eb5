#pragma once
// The clips of the hammer and of lifting a vehicle: three hammer blows, the punch, the throw and the catch;
// the lift (2.7 s, matching the pick-up's timing), the overhead carry and the vehicle throw.

#include <vector>

#include "HeroClips.h"

namespace clipgen {

/// Every weapon and lifting clip, in a fixed order.
std::vector<NamedClip> WeaponClips();

}  // namespace clipgen
