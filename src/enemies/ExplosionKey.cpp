#include "enemies/ExplosionKey.h"

#include <algorithm>
#include <vector>

#include "combat/HitBox.h"
#include "enemies/CharacterAI.h"
#include "enemies/EnemyTarget.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Ragdoll.h"
#include "platform/scene/TypeBuilder.h"

namespace skyline {

void ExplosionKey::Describe(sky::TypeBuilder<ExplosionKey>& t) {
    t.Field(
        "key", &ExplosionKey::key, [](const std::string& k) { return sky::KeyCodeFromName(k) != sky::KeyCode::None; },
        "a key name (A..Z, Alpha0..Alpha9, Space, LeftShift...)");
    t.Field("hero", &ExplosionKey::hero);
    t.Field("hurtLayers", &ExplosionKey::hurtLayers);
    t.Field("distance", &ExplosionKey::distance);
    t.Field(
        "radius", &ExplosionKey::radius, [](float r) { return r > 0.0f; }, "a radius > 0 (m)");
    t.Field("damage", &ExplosionKey::damage);
    t.Field("push", &ExplosionKey::push);
    t.Operation("Explode", &ExplosionKey::Explode);
}

void ExplosionKey::Start() {
    DefaultToHero(GetWorld(), hero);
    m_keyCode = sky::KeyCodeFromName(key);
}

void ExplosionKey::Update() {
    if (GetWorld().System<sky::InputSystem>().GetKeyDown(m_keyCode))
        Explode();
}

void ExplosionKey::Explode() {
    const sky::Transform* origin = hero.Get();
    if (!origin)
        return;
    const sky::Vector3 centre = origin->Position() + origin->Forward() * distance;
    sky::Log::Info(sky::Concat("explosion: ", centre.x, " ", centre.y, " ", centre.z));
    std::vector<sky::Collider*> found;
    GetWorld().System<sky::PhysicsWorld>().OverlapSphere(centre, radius, found, hurtLayers);
    std::vector<CharacterAI*> struck;
    for (sky::Collider* collider : found) {
        const auto* box = collider->GetGameObject().GetComponent<HitBox>();
        CharacterAI* ai = box ? box->AI.Get() : nullptr;
        if (ai && std::find(struck.begin(), struck.end(), ai) == struck.end())
            struck.push_back(ai);
    }
    for (CharacterAI* ai : struck) {
        sky::Transform* body = ai->ThisRagdol.Get();
        ai->getDamage(damage);
        auto* ragdoll = body ? body->GetGameObject().GetComponent<sky::Ragdoll>() : nullptr;
        if (!ragdoll)
            continue;
        sky::Vector3 away = body->Position() - centre;
        away.y = 0.0f;
        ragdoll->AddVelocity(away.Normalized() * push + sky::Vector3{0, push * 0.6f, 0});
    }
}

}  // namespace skyline
