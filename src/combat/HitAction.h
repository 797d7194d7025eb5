#pragma once
// One attack of a fighter's attack table: the blow it delivers, the limb whose hit box it arms and the
// animation state that plays it. Plain data, read from scenes.

#include <memory>
#include <string>

#include "combat/HitColliders.h"
#include "combat/Hits.h"
#include "platform/audio/AudioClip.h"

namespace skyline {

struct HitAction {
    Hits HitName = Hits::None;                                ///< copied into the striking limb's hit box
    HitColliders AssociatedCollider = HitColliders::None;     ///< the limb that strikes
    std::string HitStateName;                                 ///< animation state of the attack
    std::shared_ptr<const sky::AudioClip> HitClip;            ///< declared for scenes; nothing plays it

    static void Describe(sky::RecordBuilder<HitAction>& r) {
        r.Field("HitName", &HitAction::HitName);
        r.Field("AssociatedCollider", &HitAction::AssociatedCollider);
        r.Field("HitStateName", &HitAction::HitStateName);
        r.Field("HitClip", &HitAction::HitClip);
    }
};

}  // namespace skyline
