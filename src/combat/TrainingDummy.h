#pragma once
// A practice target for the hero's moves: it answers the death messages of its HealthManager by falling
// (the knock-out state), hiding its health bar and switching its colliders off, so nothing strikes it while
// it lies there; a web death also shows its cocoon (through WebActivation). With standUpAfter above 0 it
// gets up again that many seconds later with full health, ready for the next round.

#include <string>

#include "platform/core/Quaternion.h"
#include "platform/scene/Component.h"

namespace sky {
class GameObject;
template <typename T>
class TypeBuilder;
}  // namespace sky

namespace skyline {

class TrainingDummy : public sky::Behaviour {
    SKY_COMPONENT(TrainingDummy, sky::Behaviour)

public:
    /// Content fields "knockOutState", "idleState", "healthBar", "cocoonDelay", "standUpAfter", "dead";
    /// operations "OnDeath", "OnDeathWeb", "StandUp".
    static void Describe(sky::TypeBuilder<TrainingDummy>& t);

    /// Remembers where it stands, to get up there again.
    void Start() override;
    void OnDeath();
    void OnDeathWeb();
    /// Full health, colliders on, bar shown, cocoon hidden, back to the idle state.
    void StandUp();

    std::string knockOutState = "KB_MidKO_Back";  ///< the fall
    std::string idleState = "Idle";               ///< the stance it gets up into
    sky::Ref<sky::GameObject> healthBar;          ///< hidden while it lies down
    sky::Ref<sky::GameObject> cocoon;             ///< the web cocoon, hidden when it gets up
    float cocoonDelay = 1.5f;                     ///< seconds from the web death to the cocoon
    float standUpAfter = 0.0f;                    ///< seconds on the ground; 0 stays down
    bool dead = false;                            ///< lying knocked out

private:
    void Fall();
    void SetCollidersEnabled(bool enabled);

    sky::Vector3 m_standPosition;
    sky::Quaternion m_standRotation;
};

}  // namespace skyline
