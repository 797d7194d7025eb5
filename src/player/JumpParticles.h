#pragma once
// A hook for a jump-attack effect that scenes can bind: Jump_Attack does nothing yet.

#include "platform/scene/Component.h"

namespace sky {
template <typename T>
class TypeBuilder;
}

namespace skyline {

class JumpParticles : public sky::Behaviour {
    SKY_COMPONENT(JumpParticles, sky::Behaviour)

public:
    /// Operation "Jump_Attack".
    static void Describe(sky::TypeBuilder<JumpParticles>& t);

    /// Bound by scenes; intentionally empty.
    void Jump_Attack() {}
};

}  // namespace skyline
