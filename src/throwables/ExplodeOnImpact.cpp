/*
 * Turns a hard collision, or a direct call, into one blast per activation. Collisions are filtered
 * by arming, kinematic state and speed, while Blow skips the last two; both routes end in BlowAt,
 * which owns the armed flag. Enabling the object arms it again.
 */
#include "throwables/ExplodeOnImpact.h"

#include "platform/core/Quaternion.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"

namespace skyline {

void ExplodeOnImpact::Describe(sky::TypeBuilder<ExplodeOnImpact>& t) {
    using C = ExplodeOnImpact;
    t.Field("explosion", &C::explosion);
    t.Field("effect", &C::effect);
    t.Field(
        "lifetime", &C::lifetime, [](float s) { return s > 0.0f; }, "a lifetime greater than 0 s");
    t.Field(
        "minImpactSpeed", &C::minImpactSpeed, [](float v) { return v >= 0.0f; }, "a speed of 0 m/s or more");
    t.Field("hideOnBlast", &C::hideOnBlast);
    t.Operation("Blow", &C::Blow);
}

void ExplodeOnImpact::Awake() {
    m_body = GetComponent<sky::Rigidbody>();
}

void ExplodeOnImpact::OnEnable() {
    m_armed = true;
}

void ExplodeOnImpact::OnCollisionEnter(const sky::Collision& collision) {
    if (!m_armed || (m_body && m_body->IsKinematic()))
        return;
    // A slower touch returns before disarming: at the default 6 m/s, a hit at 5.9 leaves the
    // object armed and one at 6.0 blows it up.
    if (collision.relativeVelocity.Magnitude() < minImpactSpeed)
        return;
    BlowAt(collision.contacts.empty() ? GetTransform().Position() : collision.contacts.front().point);
}

void ExplodeOnImpact::Blow() {
    BlowAt(GetTransform().Position());
}

void ExplodeOnImpact::BlowAt(const sky::Vector3& point) {
    if (!m_armed)
        return;
    // Cleared before anything spawns, so a further contact or Blow stops at the check above.
    m_armed = false;
    Spawn(explosion, point);
    Spawn(effect, point);
    if (hideOnBlast)
        GetGameObject().SetActive(false);
}

void ExplodeOnImpact::Spawn(const sky::PrefabRef& prefab, const sky::Vector3& point) {
    if (!prefab)
        return;
    sky::World& world = GetWorld();
    if (sky::GameObject* spawned = prefab->Instantiate(world, point, sky::Quaternion::Identity()))
        world.Destroy(*spawned, lifetime);
}

}  // namespace skyline
