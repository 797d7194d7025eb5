#include "platform/render/Frustum.h"

#include <cmath>

namespace sky {

Frustum::Frustum(const Matrix4x4& viewProjection) {
    // A point is inside when w ± (x, y or z) ≥ 0 in clip space: each plane is the last row plus or minus
    // one of the others (Gribb and Hartmann's extraction).
    const auto row = [&viewProjection](int r) {
        return Plane{{viewProjection.m[0][r], viewProjection.m[1][r], viewProjection.m[2][r]},
                     viewProjection.m[3][r]};
    };
    const Plane w = row(3);
    for (int axis = 0; axis < 3; ++axis) {
        const Plane a = row(axis);
        m_planes[static_cast<size_t>(axis * 2)] = {w.normal + a.normal, w.offset + a.offset};
        m_planes[static_cast<size_t>(axis * 2 + 1)] = {w.normal - a.normal, w.offset - a.offset};
    }
}

bool Frustum::Intersects(const Bounds& box) const {
    for (const Plane& plane : m_planes) {
        // The box's reach towards the plane's inside, against how far its centre lies outside.
        const float reach = std::fabs(plane.normal.x) * box.extents.x +
                            std::fabs(plane.normal.y) * box.extents.y +
                            std::fabs(plane.normal.z) * box.extents.z;
        if (Vector3::Dot(plane.normal, box.centre) + plane.offset + reach < 0.0f)
            return false;
    }
    return true;
}

}  // namespace sky
