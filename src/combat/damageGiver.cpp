/*
 * Binds the damage and the hit effect to content names; nothing runs here.
 */
#include "combat/damageGiver.h"

#include "platform/scene/TypeBuilder.h"

namespace skyline {

void damageGiver::Describe(sky::TypeBuilder<damageGiver>& t) {
    t.Field("DamageToGive", &damageGiver::DamageToGive);
    t.Field("HitFx", &damageGiver::HitFx);
}

}  // namespace skyline
