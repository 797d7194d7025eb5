#pragma once
// The pushing explosion: 50 damage per hit box, then every struck rigid body is pushed along the
// explosion's forward (outwards), its up or both, by pushForce times the falloff, for one step, and spun by a
// torque of its own forward times 100 in its own axes; after the blast the explosion removes its object.

#include "throwables/ExplosionBase.h"

namespace skyline {

class Explosions : public ExplosionBase {
    SKY_COMPONENT(Explosions, ExplosionBase)

public:
    static constexpr int kDamage = 50;
    static constexpr float kSpin = 100.0f;  ///< torque per unit of the struck body's forward

    void Exlode() override;

protected:
    void Struck(sky::Collider& collider, sky::Rigidbody& body, float distance) override;
};

}  // namespace skyline
