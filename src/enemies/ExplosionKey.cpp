/*
 * Turns a key press into a spawned blast: Start resolves the hero and the key name, Update polls
 * the key, and Explode does the spawning. Explode can also be called as an operation, without the
 * key.
 */
#include "enemies/ExplosionKey.h"

#include "enemies/EnemyTarget.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/TypeBuilder.h"

namespace skyline {

void ExplosionKey::Describe(sky::TypeBuilder<ExplosionKey>& t) {
    t.Field(
        "key", &ExplosionKey::key, [](const std::string& k) { return sky::KeyCodeFromName(k) != sky::KeyCode::None; },
        "a key name (A..Z, Alpha0..Alpha9, Space, LeftShift...)");
    t.Field("hero", &ExplosionKey::hero);
    t.Field("explosion", &ExplosionKey::explosion);
    t.Field("distance", &ExplosionKey::distance);
    t.Operation("Explode", &ExplosionKey::Explode);
}

void ExplosionKey::Start() {
    DefaultToHero(GetWorld(), hero);
    // The name is looked up once, so a later change to `key` has no effect.
    m_keyCode = sky::KeyCodeFromName(key);
}

void ExplosionKey::Update() {
    if (GetWorld().System<sky::InputSystem>().GetKeyDown(m_keyCode))
        Explode();
}

void ExplosionKey::Explode() {
    const sky::Transform* origin = hero.Get();
    if (!origin || !explosion)
        return;
    sky::Vector3 at = origin->Position() + origin->Forward() * distance;
    // The blast stays at the hero's height even if he is pitched: tilted 60 degrees with
    // `distance` 3, it lands 1.5 m ahead.
    at.y = origin->Position().y;
    sky::Log::Info(sky::Concat("blast key: ", at.x, " ", at.y, " ", at.z));
    explosion->Instantiate(GetWorld(), at, sky::Quaternion::Identity());
}

}  // namespace skyline
