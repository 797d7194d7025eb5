#include "throwables/ExplosionBase.h"

#include <algorithm>

#include "combat/HitBox.h"
#include "enemies/CharacterAI.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Ragdoll.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"

namespace skyline {

namespace {
/// Below this horizontal distance the direction to a collider is undefined; the explosion keeps its heading.
constexpr float kMinFacingDistance = 1e-4f;
}  // namespace

void ExplosionBase::Describe(sky::TypeBuilder<ExplosionBase>& t) {
    using C = ExplosionBase;
    t.Field("CenterOffset", &C::CenterOffset);
    t.Field(
        "ExplosionDelay", &C::ExplosionDelay, [](float s) { return s >= 0.0f; }, "a delay of 0 s or more");
    t.Field(
        "Radius", &C::Radius, [](float r) { return r > 0.0f; }, "a radius greater than 0 m");
    t.Field("DetectLayer", &C::DetectLayer);
    t.Field("pushForce", &C::pushForce);
    t.Field("forceDirection", &C::forceDirection);
    t.Operation("Exlode", &C::Exlode);
}

void ExplosionBase::Start() {
    Invoke("Exlode", ExplosionDelay);
}

sky::Vector3 ExplosionBase::Centre() const {
    return GetTransform().Position() + CenterOffset;
}

float ExplosionBase::Falloff(float distance) const {
    if (Radius <= 0.0f)
        return 0.0f;
    return std::clamp((Radius - distance) / Radius, 0.0f, 1.0f);
}

void ExplosionBase::Blast(int damage) {
    const sky::PhysicsWorld& physics = GetWorld().System<sky::PhysicsWorld>();
    physics.OverlapSphere(Centre(), Radius, m_found, DetectLayer);
    // A standing fighter's limbs are not in the physics world, only his hit boxes: every fighter in reach is
    // knocked down first, which puts his limbs in the world, and the push then finds and throws them.
    bool knockedDown = false;
    for (sky::Collider* collider : m_found)
        knockedDown |= DamageFighter(*collider, damage);
    if (knockedDown)
        physics.OverlapSphere(Centre(), Radius, m_found, DetectLayer);
    for (sky::Collider* collider : m_found) {
        sky::Rigidbody* body = collider->AttachedRigidbody();
        if (!body)
            continue;
        sky::GameObject& object = collider->GetGameObject();
        sky::Log::Info(sky::Concat("explosion: ", object.Name(), " ",
                                   object.GetTransform().Root().GetGameObject().Name()));
        const sky::Vector3 at = collider->GetTransform().Position();
        FaceHorizontally(at);
        Struck(*collider, *body, sky::Vector3::Distance(at, Centre()));
    }
}

bool ExplosionBase::DamageFighter(sky::Collider& collider, int damage) const {
    const auto* box = collider.GetGameObject().GetComponent<HitBox>();
    CharacterAI* fighter = box ? box->AI.Get() : nullptr;
    sky::Animator* animator = fighter ? fighter->m_animator.Get() : nullptr;
    if (!animator)
        return false;
    sky::Log::Info(sky::Concat("disable Anim: ", collider.GetGameObject().Name()));
    animator->SetEnabled(false);
    fighter->getDamage(damage);
    // The body's limbs go limp at once rather than at the next step, so this blast's push reaches them.
    if (auto* ragdoll = animator->GetGameObject().GetComponent<sky::Ragdoll>())
        ragdoll->FollowDriver();
    return true;
}

void ExplosionBase::FaceHorizontally(const sky::Vector3& target) {
    sky::Transform& self = GetTransform();
    const sky::Vector3 position = self.Position();
    const sky::Vector3 level{target.x, position.y, target.z};
    if (sky::Vector3::Distance(level, position) > kMinFacingDistance)
        self.LookAt(level);
}

}  // namespace skyline
