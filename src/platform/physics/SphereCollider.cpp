/*
 * Builds a Bullet sphere from a local radius and the object's scale;
 * Rigidbody::RefreshChildOffsets asks for a new one when that scale changes.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"

namespace sky {

void SphereCollider::Describe(TypeBuilder<SphereCollider>& t) {
    t.Field(
        "radius", &SphereCollider::m_radius, [](float r) { return r >= 0.0f; }, "a radius >= 0");
}

void SphereCollider::SetRadius(float radius) {
    if (PhysicsWorld::RefuseNonFinite({radius, 0, 0}, "sphere radius", GetGameObject()))
        return;
    m_radius = std::fabs(radius);
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const Vector3& lossyScale) const {
    // Absolute values keep a mirrored scale from giving a negative radius: radius 0.5 at scale (1,
    // -3, 2) gives 1.5.
    const float scale = std::max({std::fabs(lossyScale.x), std::fabs(lossyScale.y), std::fabs(lossyScale.z)});
    return std::make_unique<btSphereShape>(m_radius * scale);
}

}  // namespace sky
