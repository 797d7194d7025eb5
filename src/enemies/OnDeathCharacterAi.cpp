/*
 * Spawns a death effect in two steps: OnDeathEffect only starts a timer, and DeathEffect, run when
 * it ends, makes the copy.
 */
#include "enemies/OnDeathCharacterAi.h"

#include "platform/scene/Transform.h"
#include "platform/scene/TypeBuilder.h"

namespace skyline {

void OnDeathCharacterAi::Describe(sky::TypeBuilder<OnDeathCharacterAi>& t) {
    t.Field("DeathFx", &OnDeathCharacterAi::DeathFx);
    t.Field("Pelvis", &OnDeathCharacterAi::Pelvis);
    t.Operation("OnDeathEffect", &OnDeathCharacterAi::OnDeathEffect);
    t.Operation("DeathEffect", &OnDeathCharacterAi::DeathEffect);
}

void OnDeathCharacterAi::OnDeathEffect(float delay) {
    Invoke("DeathEffect", delay);
}

void OnDeathCharacterAi::DeathEffect() {
    if (!DeathFx)
        return;
    // The position is read at spawn time, not at death, so the effect appears where the body has
    // moved to during the delay.
    const sky::Vector3 at = Pelvis ? Pelvis->Position() : GetTransform().Position();
    DeathFx->Instantiate(GetWorld(), at, sky::Quaternion::Identity());
}

}  // namespace skyline
