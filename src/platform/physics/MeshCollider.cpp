#include "platform/physics/MeshCollider.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>

#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"

namespace sky {

namespace {

// The scaled copy of a mesh that Bullet reads from; it must live exactly as long as the shape.
struct MeshStorage {
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    btTriangleIndexVertexArray array;

    MeshStorage(std::vector<Vector3> scaled, const std::vector<int>& sourceIndices)
        : vertices(std::move(scaled)),
          indices(sourceIndices),
          array(static_cast<int>(indices.size() / 3), indices.data(), 3 * sizeof(int),
                static_cast<int>(vertices.size()), &vertices.data()->x, sizeof(Vector3)) {}
};

// A triangle-mesh shape that owns its storage (the storage base is built first and destroyed last).
class OwningMeshShape : private MeshStorage, public btBvhTriangleMeshShape {
public:
    OwningMeshShape(std::vector<Vector3> scaled, const std::vector<int>& sourceIndices)
        : MeshStorage(std::move(scaled), sourceIndices), btBvhTriangleMeshShape(&array, true) {}
};

}  // namespace

void MeshCollider::Describe(TypeBuilder<MeshCollider>& t) {
    t.Field("vertices", &MeshCollider::m_vertices);
    t.Field(
        "indices", &MeshCollider::m_indices,
        [](const std::vector<int>& indices) {
            return indices.size() % 3 == 0 &&
                   std::all_of(indices.begin(), indices.end(), [](int i) { return i >= 0; });
        },
        "three indices >= 0 per triangle");
}

std::string MeshCollider::CheckMesh(const std::vector<Vector3>& vertices, const std::vector<int>& indices) {
    if (indices.size() % 3 != 0) {
        return Concat("an index count that is a multiple of 3 (found ", indices.size(), ")");
    }
    for (size_t i = 0; i < indices.size(); ++i) {
        if (indices[i] < 0 || static_cast<size_t>(indices[i]) >= vertices.size()) {
            return Concat("indices below the vertex count ", vertices.size(), " (index ", i, " is ",
                          indices[i], ")");
        }
    }
    for (size_t i = 0; i < vertices.size(); ++i) {
        if (!vertices[i].IsFinite())
            return Concat("finite vertices (vertex ", i, " is not)");
    }
    return {};
}

bool MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> indices) {
    const std::string problem = CheckMesh(vertices, indices);
    if (!problem.empty()) {
        Log::Error(Concat("physics: mesh of '", GetGameObject().Path(), "' refused; expected ", problem));
        return false;
    }
    m_vertices = std::move(vertices);
    m_indices = std::move(indices);
    ShapeChanged();
    return true;
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(const Vector3& lossyScale) const {
    // Bullet cannot build a tree over no triangles; an empty mesh gets a shape that touches nothing, and so
    // does a mesh whose indices point past its vertices (content checks cannot see both fields at once).
    if (m_indices.empty())
        return std::make_unique<btEmptyShape>();
    const std::string problem = CheckMesh(m_vertices, m_indices);
    if (!problem.empty()) {
        Log::Error(Concat("physics: mesh of '", GetGameObject().Path(), "' collides with nothing; expected ",
                          problem));
        return std::make_unique<btEmptyShape>();
    }
    std::vector<Vector3> scaled;
    scaled.reserve(m_vertices.size());
    for (const Vector3& v : m_vertices)
        scaled.push_back(Vector3::Scale(v, lossyScale));
    return std::make_unique<OwningMeshShape>(std::move(scaled), m_indices);
}

void MeshCollider::AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
    const int first = static_cast<int>(vertices.size());
    for (const Vector3& v : m_vertices)
        vertices.push_back(GetTransform().TransformPoint(Center() + v));
    for (const int index : m_indices)
        indices.push_back(first + index);
}

}  // namespace sky
