/*
 * Computes axis-aligned boxes as a centre and half extents, going through low and high corners
 * only where points have to be taken in. The box of a built-in mesh is measured from its vertices
 * once and cached; transforming it then gives a world box without visiting the vertices again.
 */
#include "platform/render/Bounds.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace sky {

namespace {

// Starts from the first vertex, so the mesh must have at least one. Starting from zero would pull
// the origin into every box.
Bounds BoxAround(const MeshData& data) {
    Vector3 low = data.Vertices().front().position;
    Vector3 high = low;
    for (const MeshVertex& vertex : data.Vertices()) {
        low = {std::min(low.x, vertex.position.x), std::min(low.y, vertex.position.y),
               std::min(low.z, vertex.position.z)};
        high = {std::max(high.x, vertex.position.x), std::max(high.y, vertex.position.y),
                std::max(high.z, vertex.position.z)};
    }
    return {(low + high) * 0.5f, (high - low) * 0.5f};
}

}  // namespace

Bounds Bounds::Transformed(const Matrix4x4& transform) const {
    // Each world axis's half extent is the sum of the local extents projected onto it.
    Vector3 half;
    for (int row = 0; row < 3; ++row) {
        // The matrix is indexed column first. Absolute values keep rotated or mirrored axes from
        // cancelling out: a unit cube turned 45° about y gets half extents of about 0.71 in x and
        // z.
        half[row] = std::fabs(transform.m[0][row]) * extents.x + std::fabs(transform.m[1][row]) * extents.y +
                    std::fabs(transform.m[2][row]) * extents.z;
    }
    return {transform.MultiplyPoint(centre), half};
}

Bounds Bounds::Encapsulating(const Vector3& point) const {
    const Vector3 low = centre - extents;
    const Vector3 high = centre + extents;
    const Vector3 newLow{std::min(low.x, point.x), std::min(low.y, point.y), std::min(low.z, point.z)};
    const Vector3 newHigh{std::max(high.x, point.x), std::max(high.y, point.y), std::max(high.z, point.z)};
    return {(newLow + newHigh) * 0.5f, (newHigh - newLow) * 0.5f};
}

Bounds Bounds::Expanded(float margin) const {
    return {centre, extents + Vector3::One() * margin};
}

float Bounds::SqrDistance(const Vector3& point) const {
    float sum = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        // An axis on which the point lies within the box adds nothing. With centre 0 and extents
        // 1, the point (3, 0.5, 1) gives 2, 0 and 0, so the result is 4.
        const float outside = std::max(std::fabs(point[axis] - centre[axis]) - extents[axis], 0.0f);
        sum += outside * outside;
    }
    return sum;
}

const Bounds& Bounds::OfMesh(PrimitiveMesh mesh) {
    // The first call measures all the shapes; C++ guarantees that this runs once even if threads
    // race to it. The returned reference stays valid because the array is static.
    static const std::array<Bounds, kPrimitiveMeshCount> kMeshBounds = [] {
        std::array<Bounds, kPrimitiveMeshCount> bounds;
        for (int shape = 0; shape < kPrimitiveMeshCount; ++shape)
            bounds[static_cast<size_t>(shape)] =
                BoxAround(MeshData::Build(static_cast<PrimitiveMesh>(shape)));
        return bounds;
    }();
    return kMeshBounds[static_cast<size_t>(mesh)];
}

}  // namespace sky
