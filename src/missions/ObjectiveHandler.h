#pragma once
// The play scene's objective tracker. Enemies report their deaths to it and the level intro arms the first
// objective; for now both entry points only log, the objective chains come later.

#include "platform/scene/Component.h"

namespace sky {
template <typename T>
class TypeBuilder;
}

namespace skyline {

class ObjectiveHandler : public sky::Behaviour {
    SKY_COMPONENT(ObjectiveHandler, sky::Behaviour)

public:
    /// Operations "EnemyKilled" and "InitObjeiveMech".
    static void Describe(sky::TypeBuilder<ObjectiveHandler>& t);

    /// The current play scene's tracker; set when it is created.
    static sky::Ref<ObjectiveHandler> instance;

    void Awake() override;
    void OnDestroy() override;

    /// One enemy died; counts against the current kill objective.
    void EnemyKilled();
    /// Makes objective 0 of the current level the current one.
    void InitObjeiveMech();
};

}  // namespace skyline
