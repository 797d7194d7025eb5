#pragma once
// The death effect of a chasing fighter's body: a copy of DeathFx at the pelvis, some time after the death.

#include "platform/content/Prefab.h"
#include "platform/scene/Component.h"

namespace sky {
class Transform;
template <typename T>
class TypeBuilder;
}  // namespace sky

namespace skyline {

class OnDeathCharacterAi : public sky::Behaviour {
    SKY_COMPONENT(OnDeathCharacterAi, sky::Behaviour)

public:
    /// Content fields "DeathFx", "Pelvis"; operations "OnDeathEffect" (float), "DeathEffect".
    static void Describe(sky::TypeBuilder<OnDeathCharacterAi>& t);

    /// Schedules "DeathEffect" after `delay` seconds.
    void OnDeathEffect(float delay);
    /// Spawns a copy of DeathFx at the pelvis, unrotated (nothing without DeathFx).
    void DeathEffect();

    sky::PrefabRef DeathFx;           ///< the death effect, optional
    sky::Ref<sky::Transform> Pelvis;  ///< where it is spawned
};

}  // namespace skyline
