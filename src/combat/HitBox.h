#pragma once
// The trigger volume of a fist, a foot, a weapon or an enemy's body part that turns a contact into a blow.
// Armed while its collider is enabled; the first contact disarms it (whatever it touched, a wall too), then
// staggers and hurts the touched object if that object itself carries an EnemyReactionController and a
// HealthManager (its parents are not searched). Whoever arms the box enables the collider again.
//
// The four effect fields name the particle systems the hero's attack logic plays when an attack of that
// limb starts.

#include "combat/Hits.h"
#include "platform/scene/Component.h"

namespace sky {
class Collider;
class ParticleSystem;
template <typename T>
class TypeBuilder;
}  // namespace sky

namespace skyline {

class CharacterAI;

class HitBox : public sky::Behaviour {
    SKY_COMPONENT(HitBox, sky::Behaviour)

public:
    /// The damage of one blow.
    static constexpr int kDamage = 30;

    /// Content fields "AI", "hit", "ThisCol", "RightHand", "Lefthand", "LeftFoot", "RightFoot".
    static void Describe(sky::TypeBuilder<HitBox>& t);

    void Start() override;
    void OnTriggerEnter(sky::Collider& other) override;

    /// Enables (arms) or disables (disarms) the box's collider.
    void SetArmed(bool armed);
    bool IsArmed() const;

    sky::Ref<CharacterAI> AI;                   ///< the chasing fighter this body part belongs to, optional
    Hits hit = Hits::None;                      ///< the blow this box delivers
    sky::Ref<sky::Collider> ThisCol;            ///< the box's own collider (first frame)
    sky::Ref<sky::ParticleSystem> RightHand;    ///< effect of a right-hand attack
    sky::Ref<sky::ParticleSystem> Lefthand;     ///< effect of a left-hand attack
    sky::Ref<sky::ParticleSystem> LeftFoot;     ///< effect of a left-foot attack
    sky::Ref<sky::ParticleSystem> RightFoot;    ///< effect of a right-foot attack
};

}  // namespace skyline
