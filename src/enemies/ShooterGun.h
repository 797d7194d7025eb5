#pragma once
// What makes a shooter dangerous: on its `shoot` object (the muzzle), while the shooter's animator plays its
// shooting animation ("Shoot" on) and the target is within range, a shot every `fireInterval` seconds. A shot
// is a ray from the muzzle towards the target's chest, scattered by `spread` degrees; if the first thing it
// meets is the target it deals `damage` through the target's HealthManager. A tracer (a LineRenderer on the
// same object) shows the shot from the muzzle to where it struck for `tracerTime` seconds.
//
// Ten damage a hit every 1.4 s, with the scatter missing about one shot in three at 15 m and fewer up close:
// a hero of 100 who stands still in the open goes down in some 20 s; one who closes in and fights does not.

#include "platform/scene/Component.h"

namespace sky {
class Animator;
class GameObject;
class LineRenderer;
template <typename T>
class TypeBuilder;
}  // namespace sky

namespace skyline {

class ShooterGun : public sky::Behaviour {
    SKY_COMPONENT(ShooterGun, sky::Behaviour)

public:
    /// Content fields "Target", "shooter", "damage", "fireInterval", "range", "spread", "tracerTime";
    /// operation "Fire".
    static void Describe(sky::TypeBuilder<ShooterGun>& t);

    void Start() override;
    void Update() override;
    /// One shot now.
    void Fire();

    sky::Ref<sky::GameObject> Target;  ///< the hero
    sky::Ref<sky::Animator> shooter;   ///< the shooter's animator: fires while its "Shoot" is on
    int damage = 10;                   ///< per hit
    float fireInterval = 1.4f;         ///< seconds between shots
    float range = 20.0f;               ///< metres
    float spread = 2.5f;               ///< degrees of scatter each way
    float tracerTime = 0.08f;          ///< seconds a tracer shows

private:
    sky::LineRenderer* Tracer() const;

    float m_cooldown = 0.0f;
    float m_tracerLeft = 0.0f;
};

}  // namespace skyline
