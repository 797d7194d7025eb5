/*
 * Turns a box's local size into a Bullet shape and into world-space triangles. Edges are kept
 * non-negative, by a check on the content field and by taking absolute values in SetSize, which
 * then reports the change through ShapeChanged.
 */
#include "platform/physics/BoxCollider.h"

#include <cmath>

#include <btBulletCollisionCommon.h>

#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"

namespace sky {

namespace {

// Corner k has x from bit 0, y from bit 1, z from bit 2 (0 = minus, 1 = plus).
constexpr int kBoxTriangles[12][3] = {
    {0, 2, 3}, {0, 3, 1},  // -z
    {4, 5, 7}, {4, 7, 6},  // +z
    {0, 4, 6}, {0, 6, 2},  // -x
    {1, 3, 7}, {1, 7, 5},  // +x
    {0, 1, 5}, {0, 5, 4},  // -y
    {2, 6, 7}, {2, 7, 3},  // +y
};

Vector3 Abs(const Vector3& v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

}  // namespace

void BoxCollider::Describe(TypeBuilder<BoxCollider>& t) {
    t.Field(
        "size", &BoxCollider::m_size, [](const Vector3& s) { return s.x >= 0 && s.y >= 0 && s.z >= 0; },
        "a size [x, y, z] with no negative edge");
}

void BoxCollider::SetSize(const Vector3& size) {
    if (PhysicsWorld::RefuseNonFinite(size, "box size", GetGameObject()))
        return;
    m_size = Abs(size);
    ShapeChanged();
}

// btBoxShape takes half extents. Size (2, 4, 6) at scale (1, -1, 0.5) gives (1, 2, 1.5); the
// absolute value keeps a mirrored scale from making an extent negative.
std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const Vector3& lossyScale) const {
    return std::make_unique<btBoxShape>(ToBullet(Abs(Vector3::Scale(m_size, lossyScale)) * 0.5f));
}

void BoxCollider::AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
    // Indices count from the vertices already in the list: with 8 present, triangle {0, 2, 3} is
    // appended as 8, 10, 11.
    const int first = static_cast<int>(vertices.size());
    const Vector3 half = m_size * 0.5f;
    for (int k = 0; k < 8; ++k) {
        const Vector3 corner{(k & 1) ? half.x : -half.x, (k & 2) ? half.y : -half.y,
                             (k & 4) ? half.z : -half.z};
        vertices.push_back(GetTransform().TransformPoint(Center() + corner));
    }
    for (const auto& triangle : kBoxTriangles) {
        for (const int corner : triangle)
            indices.push_back(first + corner);
    }
}

}  // namespace sky
