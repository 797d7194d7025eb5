#pragma once
// Marks the hammer object. It has no fields and no behaviour; what the hammer's contacts do is decided by the
// other components on it (a hit box).

#include "platform/scene/Component.h"

namespace skyline {

class MeleeWeapon : public sky::Behaviour {
    SKY_COMPONENT(MeleeWeapon, sky::Behaviour)
};

}  // namespace skyline
