#pragma once
// One entry of a reaction table: the blow it answers, the stagger state that plays and its sound. Plain
// data, read from scenes.

#include <memory>
#include <string>

#include "combat/Hits.h"
#include "platform/audio/AudioClip.h"

namespace skyline {

struct HitReaction {
    Hits hitType = Hits::None;                           ///< the blow this entry answers
    std::string State;                                   ///< the reaction's animation state
    std::shared_ptr<const sky::AudioClip> ReactionClip;  ///< optional sound played when the reaction starts

    static void Describe(sky::RecordBuilder<HitReaction>& r) {
        r.Field("hitType", &HitReaction::hitType);
        r.Field("State", &HitReaction::State);
        r.Field("ReactionClip", &HitReaction::ReactionClip);
    }
};

}  // namespace skyline
