#pragma once
// Keeps a capsule out of the static boxes of the city. The body's own moves that bypass the physics solver
// (the crawl's advance, turns about the feet, grab placements, the upright turn at the end of a crawl, the
// roll's animation-driven motion) can leave the hero's capsule inside a collider, where the solver would
// either shove him out sideways or let him fall through. This measures how deep a capsule is inside the box
// colliders around it and the smallest push out of them.
//
// Only BoxColliders are measured (every static piece of the city is a box); other shapes are left to the
// physics solver.

#include <vector>

#include "platform/core/Vector3.h"
#include "platform/scene/LayerMask.h"

namespace sky {
class BoxCollider;
class Collider;
class PhysicsWorld;
}  // namespace sky

namespace skyline {

struct Capsule {
    sky::Vector3 a;  ///< centre of one end's sphere
    sky::Vector3 b;  ///< centre of the other end's sphere
    float radius = 0.0f;

    Capsule Moved(const sky::Vector3& by) const { return {a + by, b + by, radius}; }
};

/// How a capsule overlaps one box: push it by `normal` × `depth` to separate them.
struct Penetration {
    sky::Vector3 normal;
    float depth = 0.0f;  ///< metres; 0 when they do not overlap
};

class CapsuleClearance {
public:
    /// The overlap of the capsule with one box collider.
    static Penetration Against(const sky::BoxCollider& box, const Capsule& capsule);

    /// The push that takes the capsule out of every box collider on `mask` it overlaps by more than
    /// `tolerance`, found in a few rounds (each push can lead into a neighbour). `deepest` is the deepest
    /// overlap met on the way, so a caller can refuse to push through a slab it went deep into. `scratch`
    /// holds the query's results (kept by the caller so a step does not allocate).
    static sky::Vector3 PushOut(const sky::PhysicsWorld& physics, const Capsule& capsule, sky::LayerMask mask,
                                float tolerance, std::vector<sky::Collider*>& scratch, float& deepest);
    /// The deepest overlap of the capsule with any box collider on `mask` (0 when it is clear).
    static float Deepest(const sky::PhysicsWorld& physics, const Capsule& capsule, sky::LayerMask mask,
                         std::vector<sky::Collider*>& scratch);
};

}  // namespace skyline
