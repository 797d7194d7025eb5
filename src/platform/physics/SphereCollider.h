#pragma once
// A sphere: centre in local units, radius scaled by the largest axis of the transform's scale.

#include "platform/physics/Collider.h"

namespace sky {

class SphereCollider final : public Collider {
    SKY_COMPONENT(SphereCollider, Collider)

public:
    /// Content fields (with their checks) and named operations.
    static void Describe(TypeBuilder<SphereCollider>& t);

    /// Metres in local units, >= 0.
    float Radius() const { return m_radius; }
    void SetRadius(float radius);

    /// The Bullet shape at the transform\'s scale.
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& lossyScale) const override;

private:
    float m_radius = 0.5f;
};

}  // namespace sky
