#pragma once
// A box: centre and size in the transform's local units (scaled by the transform).

#include "platform/physics/Collider.h"

namespace sky {

class BoxCollider final : public Collider {
    SKY_COMPONENT(BoxCollider, Collider)

public:
    /// Content fields (with their checks) and named operations.
    static void Describe(TypeBuilder<BoxCollider>& t);

    /// Edge lengths in local units, each >= 0.
    const Vector3& Size() const { return m_size; }
    void SetSize(const Vector3& size);

    /// The Bullet shape at the transform\'s scale.
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& lossyScale) const override;
    /// The six faces as twelve triangles, outward facing.
    void AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;

private:
    Vector3 m_size = Vector3::One();
};

}  // namespace sky
