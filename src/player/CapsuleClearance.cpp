#include "player/CapsuleClearance.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace skyline {

using sky::Vector3;

namespace {

constexpr int kPushRounds = 4;
constexpr int kSearchSteps = 24;  ///< ternary-search steps along the capsule's axis

/// The box in its own frame: the capsule's points are taken there, where the box is axis-aligned.
struct LocalBox {
    const sky::Transform& transform;
    Vector3 centre;  ///< in the transform's local units
    Vector3 half;    ///< half extents in metres
    Vector3 scale;

    /// A world point in the box's axes, metres from its centre.
    Vector3 ToBox(const Vector3& world) const {
        const Vector3 local = transform.InverseTransformPoint(world) - centre;
        return {local.x * scale.x, local.y * scale.y, local.z * scale.z};
    }
    /// A direction in the box's axes back to the world.
    Vector3 ToWorldDirection(const Vector3& boxDirection) const {
        return (transform.Rotation() * boxDirection).Normalized();
    }
};

float OutsideDistance(const LocalBox& box, const Vector3& p) {
    const Vector3 q{std::clamp(p.x, -box.half.x, box.half.x), std::clamp(p.y, -box.half.y, box.half.y),
                    std::clamp(p.z, -box.half.z, box.half.z)};
    const float outside = (p - q).Magnitude();
    if (outside > 0.0f)
        return outside;
    // Inside: negative, the distance to the nearest face.
    return -std::min({box.half.x - std::abs(p.x), box.half.y - std::abs(p.y), box.half.z - std::abs(p.z)});
}

Penetration PointPenetration(const LocalBox& box, const Vector3& p, float radius) {
    const Vector3 q{std::clamp(p.x, -box.half.x, box.half.x), std::clamp(p.y, -box.half.y, box.half.y),
                    std::clamp(p.z, -box.half.z, box.half.z)};
    const Vector3 away = p - q;
    const float outside = away.Magnitude();
    if (outside > 1e-6f) {
        if (outside >= radius)
            return {};
        return {box.ToWorldDirection(away / outside), radius - outside};
    }
    // The axis through the point inside is pushed out by its nearest face.
    const float exits[3] = {box.half.x - std::abs(p.x), box.half.y - std::abs(p.y), box.half.z - std::abs(p.z)};
    const int axis = static_cast<int>(std::min_element(exits, exits + 3) - exits);
    Vector3 normal;
    const float side[3] = {p.x, p.y, p.z};
    (axis == 0 ? normal.x : axis == 1 ? normal.y : normal.z) = side[axis] < 0.0f ? -1.0f : 1.0f;
    return {box.ToWorldDirection(normal), radius + exits[axis]};
}

}  // namespace

Penetration CapsuleClearance::Against(const sky::BoxCollider& collider, const Capsule& capsule) {
    const sky::Transform& transform = collider.GetGameObject().GetTransform();
    const Vector3 scale = transform.LossyScale();
    const Vector3 absScale{std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)};
    const Vector3 size = collider.Size();
    const LocalBox box{transform, collider.Center(),
                       {size.x * absScale.x * 0.5f, size.y * absScale.y * 0.5f, size.z * absScale.z * 0.5f},
                       absScale};
    // The distance from a point of the axis to a convex box is convex along the axis: the nearest point is
    // found by ternary search.
    const Vector3 a = box.ToBox(capsule.a);
    const Vector3 b = box.ToBox(capsule.b);
    float low = 0.0f;
    float high = 1.0f;
    for (int i = 0; i < kSearchSteps; ++i) {
        const float left = low + (high - low) / 3.0f;
        const float right = high - (high - low) / 3.0f;
        if (OutsideDistance(box, Vector3::Lerp(a, b, left)) < OutsideDistance(box, Vector3::Lerp(a, b, right))) {
            high = right;
        } else {
            low = left;
        }
    }
    return PointPenetration(box, Vector3::Lerp(a, b, (low + high) * 0.5f), capsule.radius);
}

Vector3 CapsuleClearance::PushOut(const sky::PhysicsWorld& physics, const Capsule& capsule, sky::LayerMask mask,
                                  float tolerance, std::vector<sky::Collider*>& scratch, float& deepest) {
    deepest = 0.0f;
    Vector3 push;
    for (int round = 0; round < kPushRounds; ++round) {
        const Capsule moved = capsule.Moved(push);
        const Vector3 middle = (moved.a + moved.b) * 0.5f;
        const float reach = (moved.b - moved.a).Magnitude() * 0.5f + moved.radius;
        physics.OverlapSphere(middle, reach, scratch, mask, sky::QueryTriggers::Ignore);
        Penetration worst;
        for (const sky::Collider* collider : scratch) {
            const auto* box = dynamic_cast<const sky::BoxCollider*>(collider);
            if (!box)
                continue;
            const Penetration overlap = Against(*box, moved);
            if (overlap.depth > worst.depth)
                worst = overlap;
        }
        deepest = std::max(deepest, worst.depth);
        if (worst.depth <= tolerance)
            break;
        push += worst.normal * (worst.depth - tolerance * 0.5f);
    }
    return push;
}

float CapsuleClearance::Deepest(const sky::PhysicsWorld& physics, const Capsule& capsule, sky::LayerMask mask,
                                std::vector<sky::Collider*>& scratch) {
    const Vector3 middle = (capsule.a + capsule.b) * 0.5f;
    physics.OverlapSphere(middle, (capsule.b - capsule.a).Magnitude() * 0.5f + capsule.radius, scratch, mask,
                          sky::QueryTriggers::Ignore);
    float deepest = 0.0f;
    for (const sky::Collider* collider : scratch) {
        if (const auto* box = dynamic_cast<const sky::BoxCollider*>(collider))
            deepest = std::max(deepest, Against(*box, capsule).depth);
    }
    return deepest;
}

}  // namespace skyline
