#pragma once
// The volume a view-projection matrix keeps (a camera's pyramid or the sun's shadow box) as six inward
// facing planes, for throwing out on the CPU what the GPU would clip anyway.

#include <array>

#include "platform/core/Matrix4x4.h"
#include "platform/render/Bounds.h"

namespace sky {

class Frustum {
public:
    /// The volume inside −w ≤ x, y, z ≤ w of `viewProjection`'s clip space.
    explicit Frustum(const Matrix4x4& viewProjection);

    /// False only when the box is wholly outside one plane (a box near a corner may pass while outside).
    bool Intersects(const Bounds& box) const;

private:
    struct Plane {
        Vector3 normal;  ///< towards the inside, not normalised
        float offset = 0.0f;
    };
    std::array<Plane, 6> m_planes;
};

}  // namespace sky
