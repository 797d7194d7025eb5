#pragma once
// The enemies' clips: the street fighter's guard, walk and run, eight attacks, hit reactions and knock-out;
// the chasing fighter's two haymakers; the shooter's aim, shot, flinch and fall. Big, clear shapes, so each
// reads from the hero's orbit camera a few metres away.

#include <vector>

#include "HeroClips.h"

namespace clipgen {

/// Every clip of the enemies, in a fixed order.
std::vector<NamedClip> EnemyClips();

}  // namespace clipgen
