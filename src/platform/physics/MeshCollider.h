#pragma once
// A static triangle mesh in the transform's local units: vertices and three indices per triangle. Set in code
// or from the content fields "vertices" and "indices". Meant for static geometry: on a dynamic body a mesh
// collides with boxes, spheres and capsules but not with other meshes (Bullet has no mesh-mesh test).

#include "platform/physics/Collider.h"

namespace sky {

class MeshCollider final : public Collider {
    SKY_COMPONENT(MeshCollider, Collider)

public:
    /// Content fields (with their checks) and named operations.
    static void Describe(TypeBuilder<MeshCollider>& t);

    const std::vector<Vector3>& Vertices() const { return m_vertices; }
    const std::vector<int>& Indices() const { return m_indices; }
    /// Replaces the mesh; false (with an error naming the object) when an index is out of range or the index
    /// count is not a multiple of three.
    bool SetMesh(std::vector<Vector3> vertices, std::vector<int> indices);

    /// The Bullet shape at the transform\'s scale.
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& lossyScale) const override;
    /// The mesh triangles in world space.
    void AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;

    /// Why a mesh is malformed, or empty when it is fine.
    static std::string CheckMesh(const std::vector<Vector3>& vertices, const std::vector<int>& indices);

private:
    std::vector<Vector3> m_vertices;
    std::vector<int> m_indices;
};

}  // namespace sky
