/*
 * Plays a target's fall and recovery as a cycle: both death messages lead into Fall, and StandUp
 * undoes what Fall and the cocoon changed, whether its timer or an outside call triggers it. Start
 * must have run first, because the pose it stores is where StandUp puts the body back.
 */
#include "combat/TrainingDummy.h"

#include "combat/HealthManager.h"
#include "combat/WebActivation.h"
#include "platform/animation/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"

namespace skyline {

void TrainingDummy::Describe(sky::TypeBuilder<TrainingDummy>& t) {
    using D = TrainingDummy;
    t.Field("knockOutState", &D::knockOutState);
    t.Field("idleState", &D::idleState);
    t.Field("healthBar", &D::healthBar);
    t.Field("cocoon", &D::cocoon);
    t.Field("cocoonDelay", &D::cocoonDelay, [](float v) { return v >= 0.0f; }, "0 seconds or more");
    t.Field("standUpAfter", &D::standUpAfter, [](float v) { return v >= 0.0f; }, "0 seconds or more");
    t.Field("dead", &D::dead);
    t.Operation("OnDeath", &D::OnDeath);
    t.Operation("OnDeathWeb", &D::OnDeathWeb);
    t.Operation("StandUp", &D::StandUp);
}

void TrainingDummy::Start() {
    m_standPosition = GetTransform().Position();
    m_standRotation = GetTransform().Rotation();
}

void TrainingDummy::OnDeath() {
    Fall();
}

void TrainingDummy::OnDeathWeb() {
    Fall();
    // The cocoon follows the fall on its own timer: with a cocoonDelay of 1.5 s and a standUpAfter
    // of 5 s it is visible for 3.5 s.
    if (WebActivation* web = GetGameObject().GetComponent<WebActivation>())
        web->ActivateWebAfter(cocoonDelay);
}

void TrainingDummy::Fall() {
    dead = true;
    if (sky::Animator* animator = GetGameObject().GetComponent<sky::Animator>())
        animator->CrossFade(knockOutState, 0.0f);
    if (sky::GameObject* bar = healthBar.Get())
        bar->SetActive(false);
    SetCollidersEnabled(false);
    // At 0 no call is scheduled, and the dummy lies there until something else calls StandUp.
    if (standUpAfter > 0.0f)
        Invoke("StandUp", standUpAfter);
}

void TrainingDummy::StandUp() {
    dead = false;
    // StandUp can also be called early; without this the pending call would lift the dummy again
    // in the middle of a later fall.
    CancelInvoke("StandUp");
    // The fall turned the body over by its root motion.
    GetTransform().SetPositionAndRotation(m_standPosition, m_standRotation);
    if (sky::Animator* animator = GetGameObject().GetComponent<sky::Animator>())
        animator->CrossFade(idleState, 0.1f);
    if (HealthManager* health = GetGameObject().GetComponent<HealthManager>())
        health->ResetHealth();
    if (sky::GameObject* bar = healthBar.Get())
        bar->SetActive(true);
    if (sky::GameObject* web = cocoon.Get())
        web->SetActive(false);
    // The cocoon's timer removes itself once it has run; the next web death needs a fresh one.
    if (!GetGameObject().GetComponent<WebActivation>())
        GetGameObject().AddComponent<WebActivation>().Web = cocoon;
    SetCollidersEnabled(true);
}

void TrainingDummy::SetCollidersEnabled(bool enabled) {
    // The object may carry several colliders; switching a single one would leave the others able
    // to be struck.
    std::vector<sky::Collider*> colliders;
    GetGameObject().GetComponents(colliders);
    for (sky::Collider* collider : colliders)
        collider->SetEnabled(enabled);
}

}  // namespace skyline
