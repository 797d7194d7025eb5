#pragma once
// Pulses the animator bool "jumping": Jumping() raises it and lowers it again 1.5 s later (NotJump, a delayed
// call). The scenes bind the operations; no code calls them.

#include "platform/scene/Component.h"

namespace sky {
class Animator;
template <typename T>
class TypeBuilder;
}  // namespace sky

namespace skyline {

class jumping : public sky::Behaviour {
    SKY_COMPONENT(jumping, sky::Behaviour)

public:
    /// Operations "Jumping" and "NotJump".
    static void Describe(sky::TypeBuilder<jumping>& t);

    static constexpr float kPulse = 1.5f;  ///< seconds the flag stays up

    void Start() override;
    void Jumping();
    void NotJump();

    sky::Ref<sky::Animator> Jumpanimation;  ///< the animator on this object, taken on the first frame
};

}  // namespace skyline
