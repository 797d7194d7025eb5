#include "platform/physics/Collider.h"

#include <btBulletCollisionCommon.h>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"

namespace sky {

Collider::Collider() = default;

// The world normally takes the collider out in OnDisable; this covers removal without the hooks.
Collider::~Collider() {
    if (m_physics)
        m_physics->RemoveCollider(*this);
}

void Collider::Describe(TypeBuilder<Collider>& t) {
    t.Field("isTrigger", &Collider::m_isTrigger);
    t.Field("center", &Collider::m_center);
    t.Field("navigationStatic", &Collider::m_navigationStatic);
}

void Collider::SetIsTrigger(bool isTrigger) {
    if (isTrigger == m_isTrigger)
        return;
    m_isTrigger = isTrigger;
    // Switching kind is leaving as one kind and entering as the other: current contacts end.
    if (PhysicsWorld* physics = m_physics) {
        physics->RemoveCollider(*this);
        physics->AddCollider(*this);
    }
}

Rigidbody* Collider::AttachedRigidbody() const {
    return m_attachedRigidbody.Get();
}

void Collider::AppendWorldTriangles(std::vector<Vector3>& /*vertices*/, std::vector<int>& /*indices*/) const {
}

void Collider::SetCenter(const Vector3& center) {
    if (PhysicsWorld::RefuseNonFinite(center, "collider centre", GetGameObject()))
        return;
    m_center = center;
    ShapeChanged();
}

Vector3 Collider::ScaledCenter() const {
    return Vector3::Scale(m_center, GetTransform().LossyScale());
}

void Collider::OnEnable() {
    GetWorld().System<PhysicsWorld>().AddCollider(*this);
}

void Collider::OnDisable() {
    if (m_physics)
        m_physics->RemoveCollider(*this);
}

void Collider::ShapeChanged() {
    if (m_physics)
        m_physics->RebuildCollider(*this);
}

}  // namespace sky
