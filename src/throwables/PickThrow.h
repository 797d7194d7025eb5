#pragma once
// A simpler pick trigger: touching an object tagged "[Pickable]" sets the animator bool "pick" of this
// object (and nothing ever clears it).

#include "platform/scene/Component.h"

namespace sky {
class Animator;
class Collider;
class GameObject;
template <typename T>
class TypeBuilder;
}  // namespace sky

namespace skyline {

class PickThrow : public sky::Behaviour {
    SKY_COMPONENT(PickThrow, sky::Behaviour)

public:
    /// Content fields "speed", "Pickitems" (kept for scenes; unused).
    static void Describe(sky::TypeBuilder<PickThrow>& t);

    void Start() override;
    void OnTriggerEnter(sky::Collider& other) override;

    sky::Ref<sky::Animator> Pickanimation;  ///< the animator on this object, taken on the first frame
    float speed = 0.0f;                     ///< kept for scenes that set it; unused
    sky::Ref<sky::GameObject> Pickitems;    ///< kept for scenes that set it; unused
};

}  // namespace skyline
