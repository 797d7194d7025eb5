#pragma once
// A touch target of an objective: when the hero's body touches it (a physics contact, not a trigger), the
// current objective is cleared and the checkpoint switches itself off, so touching it again does nothing.

#include "platform/scene/Component.h"

namespace skyline {

class CheckPoint : public sky::Behaviour {
    SKY_COMPONENT(CheckPoint, sky::Behaviour)

public:
    void OnCollisionEnter(const sky::Collision& collision) override;
};

}  // namespace skyline
