#pragma once
// The still explosion: 80 damage per hit box and nothing pushed; the object stays (inert) after the blast
// and blasts again only when Exlode is called again.

#include "throwables/ExplosionBase.h"

namespace skyline {

class Explosion : public ExplosionBase {
    SKY_COMPONENT(Explosion, ExplosionBase)

public:
    static constexpr int kDamage = 80;

    void Exlode() override;
};

}  // namespace skyline
