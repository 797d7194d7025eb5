/*
 * Turns one trigger contact into one blow, with the collider's enabled flag as the sole record of
 * whether the box may still strike. While ThisCol is empty, contacts are ignored, SetArmed does
 * nothing and IsArmed is false.
 */
#include "combat/HitBox.h"

#include "combat/EnemyReactionController.h"
#include "combat/HealthManager.h"
#include "enemies/CharacterAI.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"

namespace skyline {

void HitBox::Describe(sky::TypeBuilder<HitBox>& t) {
    t.Field("AI", &HitBox::AI);
    t.Field("hit", &HitBox::hit);
    t.Field("ThisCol", &HitBox::ThisCol);
    t.Field("RightHand", &HitBox::RightHand);
    t.Field("Lefthand", &HitBox::Lefthand);
    t.Field("LeftFoot", &HitBox::LeftFoot);
    t.Field("RightFoot", &HitBox::RightFoot);
}

void HitBox::Start() {
    ThisCol = GetGameObject().GetComponent<sky::Collider>();
}

void HitBox::OnTriggerEnter(sky::Collider& other) {
    // A box strikes once per arming: the other contacts of the step that spent it are ignored.
    sky::Collider* own = ThisCol.Get();
    if (!own || !own->IsEnabled())
        return;
    own->SetEnabled(false);
    sky::GameObject& struck = other.GetGameObject();
    // The stagger goes first because OnHit may send the death message, whose receivers then act
    // after the stagger has been requested.
    if (EnemyReactionController* reaction = struck.GetComponent<EnemyReactionController>())
        reaction->Hit(hit);
    // At 30 a blow, a creature with 100 health goes to 70, 40, 10 and then -20, so the fourth blow
    // kills it.
    if (HealthManager* health = struck.GetComponent<HealthManager>())
        health->OnHit(kDamage);
}

void HitBox::SetArmed(bool armed) {
    if (sky::Collider* own = ThisCol.Get())
        own->SetEnabled(armed);
}

bool HitBox::IsArmed() const {
    const sky::Collider* own = ThisCol.Get();
    return own && own->IsEnabled();
}

}  // namespace skyline
