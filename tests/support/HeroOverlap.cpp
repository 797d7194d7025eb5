/*
 * Turns the hero's capsule collider into a world-space capsule and asks CapsuleClearance for its
 * deepest overlap on the mask.
 */
#include "support/HeroOverlap.h"

#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "player/CapsuleClearance.h"

namespace sky::test {

float HeroOverlap(GameObject& hero, LayerMask mask, std::vector<Collider*>& scratch) {
    const CapsuleCollider& shape = *hero.GetComponent<CapsuleCollider>();
    const Transform& body = hero.GetTransform();
    // Half the distance between the two cap centres, leaving out the rounded ends: height 1.8 and
    // radius 0.3 give 0.9 - 0.3 = 0.6.
    const float halfSpine = shape.Height() * 0.5f - shape.Radius();
    const Vector3 centre = body.TransformPoint(shape.Center());
    const skyline::Capsule capsule{centre - body.Up() * halfSpine, centre + body.Up() * halfSpine, shape.Radius()};
    return skyline::CapsuleClearance::Deepest(hero.GetWorld().System<PhysicsWorld>(), capsule, mask, scratch);
}

}  // namespace sky::test
