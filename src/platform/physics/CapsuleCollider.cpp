/*
 * Holds a capsule's radius, full height and axis, and builds the matching Bullet shape for a given
 * scale. Each accepted change ends in ShapeChanged; a refused value leaves the capsule as it was.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"

namespace sky {

void CapsuleCollider::Describe(TypeBuilder<CapsuleCollider>& t) {
    t.Field(
        "radius", &CapsuleCollider::m_radius, [](float r) { return r >= 0.0f; }, "a radius >= 0");
    t.Field(
        "height", &CapsuleCollider::m_height, [](float h) { return h >= 0.0f; }, "a height >= 0");
    t.Field(
        "direction", &CapsuleCollider::m_direction, [](int d) { return d >= 0 && d <= 2; },
        "an axis 0 (x), 1 (y) or 2 (z)");
}

void CapsuleCollider::SetRadius(float radius) {
    if (PhysicsWorld::RefuseNonFinite({radius, 0, 0}, "capsule radius", GetGameObject()))
        return;
    m_radius = std::fabs(radius);
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (PhysicsWorld::RefuseNonFinite({height, 0, 0}, "capsule height", GetGameObject()))
        return;
    m_height = std::fabs(height);
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
    // The axis indexes the scale in CreateShape, so a bad value is refused, not corrected as a
    // negative radius or height is.
    if (direction < 0 || direction > 2) {
        Log::Error(Concat("physics: capsule direction of '", GetGameObject().Path(), "' is ", direction,
                          "; expected 0 (x), 1 (y) or 2 (z)"));
        return;
    }
    m_direction = direction;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const Vector3& lossyScale) const {
    const Vector3 scale{std::fabs(lossyScale.x), std::fabs(lossyScale.y), std::fabs(lossyScale.z)};
    const float along = scale[m_direction];
    const float across = std::max(scale[(m_direction + 1) % 3], scale[(m_direction + 2) % 3]);
    const float radius = m_radius * across;
    // Bullet's capsule height leaves out the caps. Radius 0.5 and height 2 along y at scale (1, 2,
    // 3) give radius 0.5 * 3 = 1.5 and a straight part of 4 - 3 = 1. A height below the diameter
    // gives 0, which is a sphere.
    const float straight = std::max(0.0f, m_height * along - 2.0f * radius);
    switch (m_direction) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(radius, straight);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(radius, straight);
        default:
            return std::make_unique<btCapsuleShape>(radius, straight);
    }
}

}  // namespace sky
