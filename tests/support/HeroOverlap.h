#pragma once
// How deep the hero's collision capsule is inside the static boxes around him: what the body tests measure
// after every step (the hero must never end up inside a wall, a slab or the street).

#include <vector>

#include "platform/scene/LayerMask.h"

namespace sky {
class Collider;
class GameObject;
}  // namespace sky

namespace sky::test {

/// Metres; 0 when the capsule of `hero` (its CapsuleCollider, where his transform puts it) is clear of every
/// box collider on `mask`. `scratch` keeps the query's results between calls.
float HeroOverlap(GameObject& hero, LayerMask mask, std::vector<Collider*>& scratch);

}  // namespace sky::test
