#pragma once
// Marks a street fighter (it has no fields and no behaviour); the fighter removes it when it dies, so whoever
// looks for fighters still standing finds this component.

#include "platform/scene/Component.h"

namespace sky {
template <typename T>
class TypeBuilder;
}

namespace skyline {

class EnemyFightController : public sky::Behaviour {
    SKY_COMPONENT(EnemyFightController, sky::Behaviour)

public:
    /// No content fields.
    static void Describe(sky::TypeBuilder<EnemyFightController>&) {}
};

}  // namespace skyline
