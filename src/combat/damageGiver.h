#pragma once
// Marks an object that hurts what it collides with: a HealthManager's collision hit takes DamageToGive and
// spawns HitFx at the point of contact.

#include "platform/content/Prefab.h"
#include "platform/scene/Component.h"

namespace sky {
template <typename T>
class TypeBuilder;
}  // namespace sky

namespace skyline {

class damageGiver : public sky::Behaviour {
    SKY_COMPONENT(damageGiver, sky::Behaviour)

public:
    /// Content fields "DamageToGive", "HitFx".
    static void Describe(sky::TypeBuilder<damageGiver>& t);

    int DamageToGive = 0;  ///< damage per collision
    sky::PrefabRef HitFx;  ///< optional effect spawned where the collision touched
};

}  // namespace skyline
