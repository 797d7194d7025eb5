#pragma once
// Whom an enemy goes for when its scene or template names no target: the object tagged "Player" (the hero).
// Templates cannot name scene objects, so an enemy placed from a template finds the hero this way.

#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace skyline {

/// `target` if it is set, otherwise the hero (or null when the scene has none).
template <typename T>
void DefaultToHero(sky::World& world, sky::Ref<T>& target) {
    if (target)
        return;
    sky::GameObject* hero = world.FindWithTag("Player");
    if (!hero)
        return;
    if constexpr (std::is_same_v<T, sky::Transform>) {
        target = &hero->GetTransform();
    } else {
        target = hero;
    }
}

}  // namespace skyline
