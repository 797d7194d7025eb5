#pragma once
// Marks a world object that can be picked up; keeps its rigid body (null for a parked vehicle without one).

#include "platform/scene/GameObject.h"

namespace sky {
class Rigidbody;
}

namespace skyline {

class PickableItem : public sky::Behaviour {
    SKY_COMPONENT(PickableItem, sky::Behaviour)

public:
    void Awake() override;

    sky::Rigidbody* Rb() const { return rb.Get(); }

private:
    sky::Ref<sky::Rigidbody> rb;
};

}  // namespace skyline
