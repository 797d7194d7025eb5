#pragma once
// An axis-aligned box in world or mesh space (centre and half extents), the shape the renderer culls with.

#include "platform/core/Matrix4x4.h"
#include "platform/core/Vector3.h"
#include "platform/render/MeshData.h"

namespace sky {

struct Bounds {
    Vector3 centre;   ///< the middle of the box
    Vector3 extents;  ///< half the size along each axis, never negative

    /// The smallest box holding this one after `transform` (rotation, scale, translation).
    Bounds Transformed(const Matrix4x4& transform) const;
    /// This box grown to hold `point`.
    Bounds Encapsulating(const Vector3& point) const;
    /// This box grown by `margin` metres on every side.
    Bounds Expanded(float margin) const;
    /// The squared distance from `point` to the nearest point of the box (0 inside it).
    float SqrDistance(const Vector3& point) const;

    /// The box around a built-in mesh in its own space (computed once per shape).
    static const Bounds& OfMesh(PrimitiveMesh mesh);
};

}  // namespace sky
