#pragma once
// A marker component some scene objects carry; it has no fields and no operations.

#include "platform/scene/Component.h"

namespace skyline {

class Ontriggerenter : public sky::Behaviour {
    SKY_COMPONENT(Ontriggerenter, sky::Behaviour)
};

}  // namespace skyline
