#pragma once
// The fighting clips: the hero's punches, kicks and web throw (each a wind-up, the strike and a recovery
// into the guard), the staggers that answer blows, and the training dummy's stance.

#include <vector>

#include "HeroClips.h"

namespace clipgen {

/// Every fighting clip, in a fixed order.
std::vector<NamedClip> FightClips();

}  // namespace clipgen
