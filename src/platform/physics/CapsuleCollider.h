#pragma once
// A capsule along one local axis: `height` is the full length including both caps (never less than the
// diameter), `radius` is scaled by the larger of the other two axes of the transform's scale.

#include "platform/physics/Collider.h"

namespace sky {

class CapsuleCollider final : public Collider {
    SKY_COMPONENT(CapsuleCollider, Collider)

public:
    /// Content fields (with their checks) and named operations.
    static void Describe(TypeBuilder<CapsuleCollider>& t);

    /// Metres in local units, >= 0.
    float Radius() const { return m_radius; }
    void SetRadius(float radius);
    /// Full length in local units including the caps, >= 0.
    float Height() const { return m_height; }
    void SetHeight(float height);
    /// The local axis the capsule runs along: 0 = x, 1 = y, 2 = z.
    int Direction() const { return m_direction; }
    void SetDirection(int direction);

    /// The Bullet shape at the transform\'s scale.
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& lossyScale) const override;

private:
    float m_radius = 0.5f;
    float m_height = 2.0f;
    int m_direction = 1;
};

}  // namespace sky
