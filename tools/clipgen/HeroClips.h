#pragma once
// The hero's clips: locomotion cycles with their root motion, airborne and crouch poses, the roll, the swing,
// the knock-out and the wall crawl. Each recipe is a few numbers in body terms (BodyPose), sampled by
// ClipBuilder.

#include <string>
#include <vector>

#include "ClipBuilder.h"

namespace clipgen {

struct NamedClip {
    std::string name;  ///< the file is <name>.clip.json
    ClipBuilder clip;
};

/// The relaxed standing pose the other poses start from; `breath` in −1..1 lifts the chest.
BodyPose Standing(float breath);

/// Every clip of the hero, in a fixed order.
std::vector<NamedClip> HeroClips();

}  // namespace clipgen
