#pragma once
// A shooter's aim and death. Once the target has come within 20 m the shooter plays its shooting animation
// for good ("Shoot" stays on) and turns about its vertical axis to face him while he is that close. The
// shooting itself (tracers that hurt the hero) is its `shoot` object's (ShooterGun).

#include "platform/scene/Component.h"

namespace sky {
class Animator;
class GameObject;
template <typename T>
class TypeBuilder;
}  // namespace sky

namespace skyline {

class EnemyShoot : public sky::Behaviour {
    SKY_COMPONENT(EnemyShoot, sky::Behaviour)

public:
    /// Content fields "Target", "anim", "shoot"; operations "onHit", "Die".
    static void Describe(sky::TypeBuilder<EnemyShoot>& t);

    void Start() override;
    void Update() override;
    /// Flinches: the trigger "Hit".
    void onHit();
    /// "Dead", the gun removed, the kill report (once), the body gone 5 s later.
    void Die();

    sky::Ref<sky::GameObject> Target;  ///< the hero
    sky::Ref<sky::Animator> anim;      ///< the shooter's animator
    sky::Ref<sky::GameObject> shoot;   ///< the shooting effect object, removed at death

    /// Metres within which the shooter aims and fires.
    static constexpr float kRange = 20.0f;
    static constexpr float kBodyRemovalDelay = 5.0f;

private:
    bool m_dead = false;
};

}  // namespace skyline
